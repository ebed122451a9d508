/* The basic suite: acquires and releases the host's other suites by name and version, and manages
 * blocks of memory. Seven slots in the documented order (docs.rs premiere-sys / after-effects-sys:
 * SPBasicSuite). */
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef int32_t SPErr;
/* The listing leaves the width of SPBoolean to the PICA headers; a 32-bit int is assumed. The
 * plug-in never calls IsEqual. */
typedef int32_t SPBoolean;
#define kSPNoError 0
#define kSPSuiteNotFoundError ((SPErr)0x53214e46) /* 'S!NF' */
#define kSPBadParameterError ((SPErr)0x5061726d)  /* 'Parm' */

typedef struct SPBasicSuite {
  /* On success returns 0 and stores the suite's function table; otherwise an error and a null table. */
  SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  SPErr (*ReleaseSuite)(const char* name, int32_t version);
  SPBoolean (*IsEqual)(const char* token1, const char* token2);
  SPErr (*AllocateBlock)(size_t size, void** block);
  SPErr (*FreeBlock)(void* block);
  SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newblock);
  SPErr (*Undefined)(void);
} SPBasicSuite;
