// One function a level file: each builds its definition once and keeps it.
#pragma once

#include "level/bodypresets.h"
#include "level/leveldefinition.h"

namespace osk::levels {

// The makers table in levels.cpp stores pointers to these functions, so they must keep one
// signature: no parameters and a const reference as result.
const level::LevelDefinition& level01();
const level::LevelDefinition& level02();
const level::LevelDefinition& level03();
const level::LevelDefinition& level04();
const level::LevelDefinition& level05();
const level::LevelDefinition& level06();
const level::LevelDefinition& level07();
const level::LevelDefinition& level08();
const level::LevelDefinition& level09();
const level::LevelDefinition& level10();
const level::LevelDefinition& level11();
const level::LevelDefinition& level12();
const level::LevelDefinition& level13();
const level::LevelDefinition& level14();
const level::LevelDefinition& level15();
// A further level needs a declaration here, an entry in makers and a larger level::kLevelCount.
const level::LevelDefinition& level16();

}  // namespace osk::levels
