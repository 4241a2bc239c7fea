// Exported functions of our libraries: visible from the shared library that defines them.
#pragma once

#define TOVARI_EXPORT __attribute__((visibility("default")))
