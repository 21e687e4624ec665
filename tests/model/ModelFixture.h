/*
 * Gives a test a known start: it resets the model, the write checks and the language, then lays
 * fixed bytes into the image. Channel records go in and come back as hex text.
 */
#pragma once
// A fresh image of the start-up model for each test, in English.
#include "support/TestBytes.h"

#include "model/ModelState.h"
#include "resources/StringTable.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace kova::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetWriteChecks();
        Language::reset();
        // The fill must come first, or it would overwrite the five bytes set below it.
        Image().fill(0xFF);
        Image().set(addr::BandCode, 0x33);
        Image().set(addr::ModelCode, 0xF8);
        Image().set(addr::PttIdType, 0x00);
        Image().set(addr::ScanAddLow, 0x00);
        Image().set(addr::ScanAddHigh, 0x00);
    }
    void TearDown() override { Language::reset(); }

    void setRecord(int n, const char *bytes) { Image().setRange(ChannelAddress(n), hex(bytes)); }
    QString record(int n) const { return spaced(Image().range(ChannelAddress(n), 16)); }
};

} // namespace kova::test
