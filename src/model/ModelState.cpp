/*
 * The program's shared state sits in two function-local statics, the model with its image and the
 * flags tested before a write to the radio. Code reaches them through Model(), Image() and
 * Checks(). ReplaceImage is the way to swap the image as a whole, since it also derives the
 * dependent flags again.
 */
#include "model/ModelState.h"

#include "model/PttCode.h"

namespace kova {

bool ChannelStrings::operator==(const ChannelStrings &o) const
{
    return rxFreq == o.rxFreq && txFreq == o.txFreq && decode == o.decode && encode == o.encode &&
           txPower == o.txPower && wideNarrow == o.wideNarrow && selSignal == o.selSignal && busyLock == o.busyLock &&
           spMute == o.spMute && pttId == o.pttId && autoDial == o.autoDial && scanAdd == o.scanAdd &&
           shift == o.shift && vox == o.vox && yaKuo == o.yaKuo;
}

ModelState &Model()
{
    static ModelState state;
    return state;
}

FrameData &Image() { return Model().frameData; }

// Assigning a fresh value keeps earlier references to the state valid. It also drops the installed
// gridRowSink, and it leaves Checks() alone.
void ResetModelState() { Model() = ModelState(); }

WriteChecks &Checks()
{
    static WriteChecks checks;
    return checks;
}

void ResetWriteChecks() { Checks() = WriteChecks(); }

// In mode Fixed, channel byte 5 gives priorityChNo 5, while 0xFF gives 0 and sets
// priorityChInvalid. In another mode the byte is ignored and both stay clear.
void DerivePriorityChecks()
{
    WriteChecks &checks = Checks();
    const uint8_t channel = Image().at(addr::PriorityChannel);
    const bool named = channel >= 1 && channel <= 16;
    checks.priorityFixed = Image().at(addr::PriorityMode) == kPriorityFixed;
    checks.priorityChNo = checks.priorityFixed && named ? channel : 0;
    checks.priorityChInvalid = checks.priorityFixed && !named;
}

void ReplaceImage(const FrameData &image)
{
    // The image goes in first because the priority flags are read from Image(). eightChannelModel
    // is not recomputed here; UpdateEightChannelModel does that.
    Image() = image;
    Model().imageFromRadio = false;
    DerivePriorityChecks();
    Checks().fleetOwnInvalid = false; // a new image's own fleet and ID are taken as they stand
    DerivePttChecks();
}

bool IsEightChannelModel(uint8_t modelCode, uint8_t bandCode)
{
    if (modelCode != 0xF9)
        return false;
    switch (bandCode) {
    case 0x00:
    case 0x01:
    case 0x20:
    case 0x21:
    case 0x70:
    case 0x71: return true;
    default: return false;
    }
}

bool ComputeEightChannelModel(const FrameData &image)
{
    return IsEightChannelModel(image.at(addr::ModelCode), image.at(addr::BandCode));
}

bool UpdateEightChannelModel()
{
    Model().eightChannelModel = ComputeEightChannelModel(Image());
    return Model().eightChannelModel;
}

} // namespace kova
