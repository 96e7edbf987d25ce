// Names for the MIPS32 Release 2 numbers that the loader uses, for assembly and for C++.
#pragma once

// Coprocessor-0 registers, all at select 0
#define CP0_COUNT $9
#define CP0_COMPARE $11
#define CP0_STATUS $12
#define CP0_CAUSE $13
#define CP0_WATCH_LO $18
#define CP0_WATCH_HI $19

// Bits of Status
#define STATUS_IE (1 << 0)   // interrupts enabled
#define STATUS_EXL (1 << 1)  // exception level
#define STATUS_ERL (1 << 2)  // error level
#define STATUS_KSU (3 << 3)  // operating mode; 0 is kernel mode
#define STATUS_CU0 (1 << 28) // coprocessor 0 usable

// Operations of the cache instruction
#define HIT_INVALIDATE_I 0x10
#define HIT_WRITEBACK_INVALIDATE_D 0x15
