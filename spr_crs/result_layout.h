// The engine's view of a SpringResult: the same 1104 bytes with the engine-owned bytes named. The library
// carries those bytes unchanged; the engine reads them back when it writes a spring's input data.
#pragma once

#include "records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spr::engine {

inline constexpr std::uint32_t kEngineMagic = 0x31524353;  // "SCR1" little-endian
inline constexpr std::uint16_t kEngineLayout = 1;

#pragma pack(push, 1)

// Bytes 88..351: the input fields that the result does not carry itself, as the spring's input held them.
struct EngineBlock {
  std::uint32_t magic;          //  88 kEngineMagic when the block is filled
  std::uint16_t layout;         //  92 kEngineLayout
  std::uint16_t flags;          //  94 reserved, 0
  std::int32_t calcKind;        //  96 1001 design (also user variants), 1002 verification
  std::int32_t code;            // 100 result code of the calculation that made the record
  std::int32_t angleIndex;      // 104 input AngleIndex
  std::int32_t figurePosition;  // 108 input FigurePosition 1..4
  std::uint8_t otherMaterial;   // 112 input OtherMaterial
  std::uint8_t userVariant;     // 113 0, or the user variant 1..3 that made the record
  std::uint8_t fatigueChecked;  // 114 1 when an endurance was asked for and checked
  std::uint8_t materialTable;   // 115 1 when the material data came from the engine's table
  std::uint32_t reserved116;    // 116
  double clearance;             // 120 input Clearance (delta)
  double wireDiameter;          // 128 input WireDiameter
  double outerDiameter;         // 136 input OuterDiameter
  double workAngle;             // 144 input WorkAngle (phi)
  double workTurns;             // 152 input WorkTurns
  double pitch;                 // 160 input EngineValue936 (pitch of the user variant II)
  double endurance;             // 168 input Endurance
  double torqueM1Copy;          // 176 input EngineValue960
  double torqueM1;              // 184 input TorqueM1
  double torqueM2;              // 192 input TorqueM2
  double torqueMax;             // 200 input EngineValue984 (user variant III)
  double angleMax;              // 208 input EngineValue1016 (user variant III)
  double addTurns;              // 216 input AddTurns
  double turnsChange;           // 224 input EngineValue1408
  double wireMin;               // 232 diameter range of a table material, mm (0 for an input material)
  double wireMax;               // 240
  // 248: the catalogue material's identity (input MaterialId) for a material from the input, a length byte
  // and up to 63 characters; 0 otherwise. The data file carries it on, so a reopened spring is rated alike.
  std::uint8_t materialIdLength;
  char materialId[63];          // 249..311
  std::uint8_t spare[40];       // 312..351 zero
};
inline constexpr std::size_t kBlockIdCapacity = sizeof(EngineBlock::materialId);

// The whole record as the engine fills it.
struct EngineResult {
  double TensileStrength;       //    0 SpringInput EngineValue0: Rm of the wire, MPa
  double AllowStress;           //    8 input
  double OtherAllowStress;      //   16 input
  double ShearModulus;          //   24 used
  double Density;               //   32 used
  double ElasticModulus;        //   40 used
  double PoissonRatio;          //   48 used
  double AllowStress2;          //   56 input
  double Stress3;               //   64 SpringInput EngineValue64: sigma3 at M3, MPa ("$G3$")
  double PermissibleStress;     //   72 SpringInput EngineValue72: sigma_zul used, MPa ("$Z$")
  std::int32_t SpringClass;     //   80
  std::int32_t SpringGrade;     //   84
  EngineBlock Block;            //   88
  double HookGap;               //  352 coil gap a, mm
  double BodyLength;            //  360 drawn coil group at each end: 1.5 pitches, mm
  double WireDiameter;          //  368 d
  double OuterDiameter;         //  376 D
  double Rate;                  //  384 ResultValue384: R, N*mm per degree
  double Correction;            //  392 q
  double Endurance;             //  400 endurance checked for, cycles (0: none asked)
  double AssemblyLength;        //  408 free height L0 = body length in the free state, mm
  double MeanDiameter;          //  416 Dm = D - d
  double Stress1;               //  424 LoadValue424: sigma1 at M1, MPa
  double TorqueM1;              //  432
  double TorqueM2;              //  440
  double TorqueM3;              //  448
  double Stress2;               //  456 LoadValue456: sigma2 at M2, MPa
  double TwistAngle1;           //  464
  double TwistAngle2;           //  472
  double TwistAngle3;           //  480
  double InnerDiameter3;        //  488 ResultValue488: inner diameter wound up to alpha3, mm
  double Turns;                 //  496
  double TurnsFraction;         //  504
  double AddTurns;              //  512 input AddTurns
  double Mass;                  //  520 kg
  double Length;                //  528 developed wire length of the coils, mm ("$L$")
  double SafetyFatigue;         //  536 Goodman safety of the range M1..M2; 0 when not checked
  ShortString MaterialName;     //  544
  ShortString OtherMaterialName;  // 800
  double TurnsNeeded;           // 1056 verification code 8: the working turns that cure the spring; else 0
  double WoundMeanDiameter3;    // 1064 Dm when wound up to alpha3, mm
  double Pitch;                 // 1072 t = d + a, mm
  double SafetyStatic;          // 1080 sigma_zul / sigma3
  double FatigueStrength;       // 1088 permissible largest stress of repeated loading for the endurance, MPa
  double StressRange;           // 1096 sigma2 - sigma1, MPa
};

#pragma pack(pop)

static_assert(sizeof(EngineBlock) == 264);
static_assert(offsetof(EngineBlock, clearance) == 120 - 88);
static_assert(offsetof(EngineBlock, turnsChange) == 224 - 88);
static_assert(offsetof(EngineBlock, wireMin) == 232 - 88);  // the shell reads the range there (code 9)
static_assert(offsetof(EngineBlock, wireMax) == 240 - 88);
static_assert(offsetof(EngineBlock, materialIdLength) == 248 - 88);
static_assert(sizeof(EngineResult) == sizeof(SpringResult));
static_assert(offsetof(EngineResult, Stress3) == offsetof(SpringResult, EngineValue64));
static_assert(offsetof(EngineResult, PermissibleStress) == offsetof(SpringResult, EngineValue72));
static_assert(offsetof(EngineResult, SpringClass) == offsetof(SpringResult, SpringClass));
static_assert(offsetof(EngineResult, Block) == offsetof(SpringResult, Engine88));
static_assert(offsetof(EngineResult, HookGap) == offsetof(SpringResult, HookGap));
static_assert(offsetof(EngineResult, BodyLength) == offsetof(SpringResult, BodyLength));
static_assert(offsetof(EngineResult, WireDiameter) == offsetof(SpringResult, WireDiameter));
static_assert(offsetof(EngineResult, OuterDiameter) == offsetof(SpringResult, OuterDiameter));
static_assert(offsetof(EngineResult, Rate) == offsetof(SpringResult, ResultValue384));
static_assert(offsetof(EngineResult, Correction) == offsetof(SpringResult, Engine392));
static_assert(offsetof(EngineResult, Endurance) == offsetof(SpringResult, Endurance));
static_assert(offsetof(EngineResult, AssemblyLength) == offsetof(SpringResult, AssemblyLength));
static_assert(offsetof(EngineResult, MeanDiameter) == offsetof(SpringResult, Engine416));
static_assert(offsetof(EngineResult, Stress1) == offsetof(SpringResult, LoadValue424));
static_assert(offsetof(EngineResult, TorqueM1) == offsetof(SpringResult, TorqueM1));
static_assert(offsetof(EngineResult, TorqueM3) == offsetof(SpringResult, TorqueM3));
static_assert(offsetof(EngineResult, Stress2) == offsetof(SpringResult, LoadValue456));
static_assert(offsetof(EngineResult, TwistAngle1) == offsetof(SpringResult, TwistAngle1));
static_assert(offsetof(EngineResult, TwistAngle3) == offsetof(SpringResult, TwistAngle3));
static_assert(offsetof(EngineResult, InnerDiameter3) == offsetof(SpringResult, ResultValue488));
static_assert(offsetof(EngineResult, Turns) == offsetof(SpringResult, Turns));
static_assert(offsetof(EngineResult, TurnsFraction) == offsetof(SpringResult, TurnsFraction));
static_assert(offsetof(EngineResult, AddTurns) == offsetof(SpringResult, AddTurns));
static_assert(offsetof(EngineResult, Mass) == offsetof(SpringResult, Mass));
static_assert(offsetof(EngineResult, Length) == offsetof(SpringResult, Length));
static_assert(offsetof(EngineResult, SafetyFatigue) == offsetof(SpringResult, Engine536));
static_assert(offsetof(EngineResult, MaterialName) == offsetof(SpringResult, MaterialName));
static_assert(offsetof(EngineResult, OtherMaterialName) == offsetof(SpringResult, OtherMaterialName));
static_assert(offsetof(EngineResult, TurnsNeeded) == offsetof(SpringResult, Engine1056));
static_assert(offsetof(EngineResult, TurnsNeeded) == 1056);  // the shell reads it there for its code 8 advice
static_assert(offsetof(EngineResult, StressRange) == 1096);

inline EngineResult ToEngine(const SpringResult& record) {
  EngineResult view;
  std::memcpy(&view, &record, sizeof view);
  return view;
}
inline SpringResult FromEngine(const EngineResult& view) {
  SpringResult record;
  std::memcpy(&record, &view, sizeof record);
  return record;
}

}  // namespace spr::engine
