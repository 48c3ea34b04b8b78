// Where a loaded module lives: the folder of the shared object that contains a given address.
#pragma once

#include <string>

namespace spr {

// Folder (ending in '/') of the module holding `address`; empty when the system cannot tell.
std::string ModuleFolderOf(const void* address);

}  // namespace spr
