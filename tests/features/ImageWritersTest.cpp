// The writers of the text settings keep to their own bytes whatever they are
// given: a PTT ID code to its 16, an embedded message to its 32, the bytes
// after the text 0xFF; what a box lets through never decides it.
#include "features/EmbeddedMessages.h"
#include "model/PttCode.h"

#include <functional>
#include <gtest/gtest.h>

namespace kova::test {
namespace {

TEST(ImageWritersTest, AWriterStoresItsOwnBytesOnlyWhateverItIsGiven)
{
    using Writer = std::function<void(FrameData &, const QByteArray &)>;
    const struct {
        const char *name;
        int first;
        int length;
        Writer write;
    } writers[] = {
        {"begin of TX code", 0x140, 16, [](FrameData &image, const QByteArray &b) { WritePttCode(image, 0, b); }},
        {"end of TX code", 0x150, 16, [](FrameData &image, const QByteArray &b) { WritePttCode(image, 1, b); }},
        {"message 1", 0x300, 32, [](FrameData &image, const QByteArray &b) { WriteMessage(image, 0, b); }},
        {"message 2", 0x320, 32, [](FrameData &image, const QByteArray &b) { WriteMessage(image, 1, b); }},
    };
    for (const auto &w : writers) {
        for (const int given : {0, 3, w.length, w.length + 1, 3 * w.length}) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(given) + " bytes");
            FrameData image;
            image.fill(0x5A);
            QByteArray text;
            for (int i = 0; i < given; ++i)
                text.append(static_cast<char>('0' + i % 10));
            w.write(image, text);
            EXPECT_EQ(image.range(w.first, w.length), text.left(w.length).leftJustified(w.length, '\xFF', true));
            EXPECT_EQ(image.range(0, w.first), QByteArray(w.first, 0x5A));
            const int after = w.first + w.length;
            EXPECT_EQ(image.range(after, 1024 - after), QByteArray(1024 - after, 0x5A));
        }
    }
}

} // namespace
} // namespace kova::test
