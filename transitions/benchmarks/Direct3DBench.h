// The Direct3D transitions' benchmarks, registered into the library's benchmark program.
#pragma once

void RegisterDirect3DBenchmarks();
