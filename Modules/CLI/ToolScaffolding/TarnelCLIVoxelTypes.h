#ifndef TarnelCLIVoxelTypes_h
#define TarnelCLIVoxelTypes_h

// The voxel types on which the tools dispatch (DispatchScalarComponentType),
// for tools whose work is compiled once per voxel type.
//
// A tool added with tarnel_add_cli(... SPLIT_BY_VOXEL_TYPE) has its source
// compiled once more for each type, with TARNEL_CLI_VOXEL_TYPE defined to
// that type. In such a unit the source instantiates its per-type work for
// that type only; in its own unit (TARNEL_CLI_VOXEL_TYPE not defined) it
// declares those instantiations extern and defines the entry point. The work
// must have external linkage (a named namespace, not an anonymous one):
//
//   #define TOOL_WORK(T) template int tool::DoIt<T>(int, char*[], T);
//   TARNEL_CLI_VOXEL_TYPE_UNITS(TOOL_WORK)
//   #ifndef TARNEL_CLI_VOXEL_TYPE
//   int ModuleEntryPoint(int argc, char* argv[]) { ... }
//   #endif

// The layout tool does not settle on one layout of this list: kept as written.
// clang-format off
#define TARNEL_CLI_FOR_EACH_VOXEL_TYPE(M, A) \
  M(A, unsigned char) M(A, char) M(A, unsigned short) M(A, short) M(A, unsigned int) M(A, int) \
  M(A, unsigned long) M(A, long) M(A, float) M(A, double)
// clang-format on

#define TARNEL_CLI_EXTERN_INSTANCE(INSTANCE, T) extern INSTANCE(T)

#ifdef TARNEL_CLI_VOXEL_TYPE
#define TARNEL_CLI_VOXEL_TYPE_UNITS(INSTANCE) INSTANCE(TARNEL_CLI_VOXEL_TYPE)
#else
#define TARNEL_CLI_VOXEL_TYPE_UNITS(INSTANCE) TARNEL_CLI_FOR_EACH_VOXEL_TYPE(TARNEL_CLI_EXTERN_INSTANCE, INSTANCE)
#endif

#endif
