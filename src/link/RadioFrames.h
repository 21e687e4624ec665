#pragma once
// The words and frame bytes spoken over the programming cable, shared by the
// application and the simulated radio (tools/radiosim).
#include <cstdint>

namespace kova::frames {

// Mode-entry words, 7 ASCII characters each, sent as one text.
inline constexpr char ProgHandshake[] = "KOVA215"; // memory read and write
inline constexpr char InfoModeWord[] = "KOVAINF";  // radio information
inline constexpr char TestModeWord[] = "KOVATST";  // service test mode
inline constexpr int ModeWordLength = 7;

inline constexpr uint8_t AckByte = 0x06;
inline constexpr uint8_t IdentRequest = 0x02;
inline constexpr uint8_t EndCommand = 0x45;                       // 'E'
inline constexpr uint8_t ReadBlockRequest = 0x52;                 // 'R', high, low, length
inline constexpr uint8_t WriteBlockFrame = 0x57;                  // 'W', high, low, length, data;
                                                                  // also the first byte of a block reply
inline constexpr uint8_t RadioInfoRequest[] = {0x4E, 0x52, 0x4B}; // "NRK"
inline constexpr uint8_t InfoExtraRequest = 0x50;
inline constexpr uint8_t TuningDataRequest = 0x05;
inline constexpr uint8_t TestChannelRequest = 0x10; // then the test channel 1-16

// Test mode: the frames spoken to a radio that is in test mode.
inline constexpr uint8_t TestSignalCommand = 0x11; // then the test signalling 1-9
inline constexpr uint8_t PttCommand = 0x08;        // then PttOn or PttOff
inline constexpr uint8_t PttOn = 0x0D;
inline constexpr uint8_t PttOff = 0x0E;
inline constexpr uint8_t WideCommand = 0x46;
inline constexpr uint8_t NarrowCommand = 0x47;
inline constexpr uint8_t TuneReadCommand = 0x07;
// After an item or point code c: c 0D selects it, c 20 v writes the value v,
// c 0E ends the item, c 0F ends a restore, c 0A asks for a measurement.
inline constexpr uint8_t TuneSelect = 0x0D;
inline constexpr uint8_t TuneWrite = 0x20;
inline constexpr uint8_t TuneEnd = 0x0E;
inline constexpr uint8_t TuneRestoreEnd = 0x0F;
inline constexpr uint8_t TuneMeasure = 0x0A;

inline constexpr int IdentReplyLength = 8;
inline constexpr int BlockLength = 64;
inline constexpr int BlockReplyLength = 4 + BlockLength;
inline constexpr int RadioInfoReplyLength = 34;
inline constexpr int InfoExtraReplyLength = 10;
inline constexpr int TuningBlockLength = 62;
inline constexpr int TestChannelReplyLength = 8;

} // namespace kova::frames
