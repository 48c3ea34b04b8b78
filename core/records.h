// The spring records shared by the library, the engine and the host documents: fixed memory images,
// little-endian and packed, handed to the engine by value and stored byte for byte with a placed spring.
// Units: mm, degrees, N*mm, MPa, kg/m3 unless a field says otherwise.
#pragma once

#include "short_string.h"

#include <cstddef>
#include <cstdint>

namespace spr {

constexpr std::int32_t kCalcDesign = 1001;
constexpr std::int32_t kCalcVerify = 1002;
constexpr std::int32_t kTorsionKindCode = 105;  // 'i'
constexpr char kTorsionKind = 'i';

#pragma pack(push, 1)

// Inputs of one wizard run; the one instance is `Input`.
struct SpringInput {
  double EngineValue0;        //    0 line 1
  double AllowStress;         //    8 line 2, default 912
  double OtherAllowStress;    //   16 line 3
  double ShearModulus;        //   24 line 8, default 78500
  double Density;             //   32 line 7, default 8000
  double ElasticModulus;      //   40 line 9, default 206000
  double PoissonRatio;        //   48 line 10
  double AllowStress2;        //   56 line 5, default 684
  double EngineValue64;       //   64 line 4
  double EngineValue72;       //   72 line 6
  ShortString MaterialName;   //   80 line 37
  std::uint8_t Reserved336[256];
  std::int32_t CalcKindCopy;  //  592
  ShortString MaterialId;     //  596
  std::int32_t EngineValue852;  // 852 line 13
  std::int32_t SpringClass;   //  856 line 11, 1 or 2
  std::int32_t SpringGrade;   //  860 line 12, 1..3
  std::uint8_t OtherMaterial; //  864 line 39
  std::uint8_t Reserved865[3];
  std::int32_t FigureIndex;   //  868 0..3
  double Clearance;           //  872 line 14
  double WireDiameter;        //  880 line 16
  double WireSize2;           //  888
  double OuterDiameter;       //  896 line 17
  double Diameter2;           //  904
  double EngineValue912;      //  912 line 21
  double WorkAngle;           //  920 line 18
  double WorkTurns;           //  928 line 31
  double EngineValue936;      //  936 line 15, coil pitch (user variant)
  double Endurance;           //  944 line 20
  std::int32_t AngleIndex;    //  952 line 22
  std::uint8_t Reserved956[4];
  double EngineValue960;      //  960 line 23, copy of TorqueM1 (verification)
  double TorqueM1;            //  968 line 24
  double TorqueM2;            //  976 line 25
  double EngineValue984;      //  984 line 26, torque at the largest deformation (user variant)
  double EngineValue992;      //  992 line 27
  double EngineValue1000;     // 1000 line 28
  double EngineValue1008;     // 1008 line 29
  double EngineValue1016;     // 1016 line 30, largest twist angle (user variant)
  std::uint8_t Reserved1024[64];
  double EngineValue1088;     // 1088 line 34
  double EngineValue1096;     // 1096 line 35
  double EngineValue1104;     // 1104 line 36
  ShortString OtherMaterialName;  // 1112 line 38
  double EngineValue1368;     // 1368
  double EngineValue1376;     // 1376
  std::uint8_t Reserved1384[8];
  double AddTurns;            // 1392 line 32
  double EngineValue1400;     // 1400
  double EngineValue1408;     // 1408 line 33, change of the number of turns (verification)
  double FigureTurns;         // 1416 0, 0.25, 0.5 or 0.75
  std::int32_t EngineValue1424;  // 1424 line 19
  std::int32_t FigurePosition;   // 1428 line 40, FigureIndex + 1
  std::int32_t KindCode;         // 1432 105 before any engine call
  std::uint8_t Reserved1436[44];
};

// One calculated spring as the engine returns it. Bytes not named here belong to the engine
// (see docs/engine.md) and are carried unchanged.
struct SpringResult {
  double EngineValue0;        //    0 the ten values of SpringInput 0..79, same order
  double AllowStress;         //    8
  double OtherAllowStress;    //   16
  double ShearModulus;        //   24
  double Density;             //   32
  double ElasticModulus;      //   40
  double PoissonRatio;        //   48
  double AllowStress2;        //   56
  double EngineValue64;       //   64 "$G3$" of the technical requirements
  double EngineValue72;       //   72 "$Z$"
  std::int32_t SpringClass;   //   80 "$K$"
  std::int32_t SpringGrade;   //   84 "$R$"
  std::uint8_t Engine88[264];
  double HookGap;             //  352
  double BodyLength;          //  360
  double WireDiameter;        //  368
  double OuterDiameter;       //  376
  double ResultValue384;      //  384
  std::uint8_t Engine392[8];
  double Endurance;           //  400
  double AssemblyLength;      //  408 height in the free state
  std::uint8_t Engine416[8];
  double LoadValue424;        //  424
  double TorqueM1;            //  432
  double TorqueM2;            //  440
  double TorqueM3;            //  448 largest torque
  double LoadValue456;        //  456
  double TwistAngle1;         //  464
  double TwistAngle2;         //  472
  double TwistAngle3;         //  480
  double ResultValue488;      //  488
  double Turns;               //  496
  double TurnsFraction;       //  504
  double AddTurns;            //  512
  double Mass;                //  520 kg
  double Length;              //  528 "$L$"
  std::uint8_t Engine536[8];
  ShortString MaterialName;   //  544
  ShortString OtherMaterialName;  // 800
  std::uint8_t Engine1056[48];
};

// The parameter block a placed spring keeps in its host macro object.
struct MacroBlock {
  SpringResult Spring;           // CurrentSpring as it stood when the spring was placed
  std::uint8_t Reserved[376];    // written as zero, ignored when read
};

#pragma pack(pop)

static_assert(sizeof(SpringInput) == 1480);
static_assert(offsetof(SpringInput, EngineValue0) == 0);
static_assert(offsetof(SpringInput, AllowStress) == 8);
static_assert(offsetof(SpringInput, OtherAllowStress) == 16);
static_assert(offsetof(SpringInput, ShearModulus) == 24);
static_assert(offsetof(SpringInput, Density) == 32);
static_assert(offsetof(SpringInput, ElasticModulus) == 40);
static_assert(offsetof(SpringInput, PoissonRatio) == 48);
static_assert(offsetof(SpringInput, AllowStress2) == 56);
static_assert(offsetof(SpringInput, EngineValue64) == 64);
static_assert(offsetof(SpringInput, EngineValue72) == 72);
static_assert(offsetof(SpringInput, MaterialName) == 80);
static_assert(offsetof(SpringInput, Reserved336) == 336);
static_assert(offsetof(SpringInput, CalcKindCopy) == 592);
static_assert(offsetof(SpringInput, MaterialId) == 596);
static_assert(offsetof(SpringInput, EngineValue852) == 852);
static_assert(offsetof(SpringInput, SpringClass) == 856);
static_assert(offsetof(SpringInput, SpringGrade) == 860);
static_assert(offsetof(SpringInput, OtherMaterial) == 864);
static_assert(offsetof(SpringInput, FigureIndex) == 868);
static_assert(offsetof(SpringInput, Clearance) == 872);
static_assert(offsetof(SpringInput, WireDiameter) == 880);
static_assert(offsetof(SpringInput, WireSize2) == 888);
static_assert(offsetof(SpringInput, OuterDiameter) == 896);
static_assert(offsetof(SpringInput, Diameter2) == 904);
static_assert(offsetof(SpringInput, EngineValue912) == 912);
static_assert(offsetof(SpringInput, WorkAngle) == 920);
static_assert(offsetof(SpringInput, WorkTurns) == 928);
static_assert(offsetof(SpringInput, EngineValue936) == 936);
static_assert(offsetof(SpringInput, Endurance) == 944);
static_assert(offsetof(SpringInput, AngleIndex) == 952);
static_assert(offsetof(SpringInput, EngineValue960) == 960);
static_assert(offsetof(SpringInput, TorqueM1) == 968);
static_assert(offsetof(SpringInput, TorqueM2) == 976);
static_assert(offsetof(SpringInput, EngineValue984) == 984);
static_assert(offsetof(SpringInput, EngineValue992) == 992);
static_assert(offsetof(SpringInput, EngineValue1000) == 1000);
static_assert(offsetof(SpringInput, EngineValue1008) == 1008);
static_assert(offsetof(SpringInput, EngineValue1016) == 1016);
static_assert(offsetof(SpringInput, Reserved1024) == 1024);
static_assert(offsetof(SpringInput, EngineValue1088) == 1088);
static_assert(offsetof(SpringInput, EngineValue1096) == 1096);
static_assert(offsetof(SpringInput, EngineValue1104) == 1104);
static_assert(offsetof(SpringInput, OtherMaterialName) == 1112);
static_assert(offsetof(SpringInput, EngineValue1368) == 1368);
static_assert(offsetof(SpringInput, EngineValue1376) == 1376);
static_assert(offsetof(SpringInput, AddTurns) == 1392);
static_assert(offsetof(SpringInput, EngineValue1400) == 1400);
static_assert(offsetof(SpringInput, EngineValue1408) == 1408);
static_assert(offsetof(SpringInput, FigureTurns) == 1416);
static_assert(offsetof(SpringInput, EngineValue1424) == 1424);
static_assert(offsetof(SpringInput, FigurePosition) == 1428);
static_assert(offsetof(SpringInput, KindCode) == 1432);
static_assert(offsetof(SpringInput, Reserved1436) == 1436);

static_assert(sizeof(SpringResult) == 1104);
static_assert(offsetof(SpringResult, EngineValue72) == 72);
static_assert(offsetof(SpringResult, SpringClass) == 80);
static_assert(offsetof(SpringResult, SpringGrade) == 84);
static_assert(offsetof(SpringResult, HookGap) == 352);
static_assert(offsetof(SpringResult, BodyLength) == 360);
static_assert(offsetof(SpringResult, WireDiameter) == 368);
static_assert(offsetof(SpringResult, OuterDiameter) == 376);
static_assert(offsetof(SpringResult, ResultValue384) == 384);
static_assert(offsetof(SpringResult, Endurance) == 400);
static_assert(offsetof(SpringResult, AssemblyLength) == 408);
static_assert(offsetof(SpringResult, LoadValue424) == 424);
static_assert(offsetof(SpringResult, TorqueM1) == 432);
static_assert(offsetof(SpringResult, TorqueM2) == 440);
static_assert(offsetof(SpringResult, TorqueM3) == 448);
static_assert(offsetof(SpringResult, LoadValue456) == 456);
static_assert(offsetof(SpringResult, TwistAngle1) == 464);
static_assert(offsetof(SpringResult, TwistAngle2) == 472);
static_assert(offsetof(SpringResult, TwistAngle3) == 480);
static_assert(offsetof(SpringResult, ResultValue488) == 488);
static_assert(offsetof(SpringResult, Turns) == 496);
static_assert(offsetof(SpringResult, TurnsFraction) == 504);
static_assert(offsetof(SpringResult, AddTurns) == 512);
static_assert(offsetof(SpringResult, Mass) == 520);
static_assert(offsetof(SpringResult, Length) == 528);
static_assert(offsetof(SpringResult, MaterialName) == 544);
static_assert(offsetof(SpringResult, OtherMaterialName) == 800);

static_assert(sizeof(MacroBlock) == 1480);
static_assert(offsetof(MacroBlock, Reserved) == 1104);

}  // namespace spr
