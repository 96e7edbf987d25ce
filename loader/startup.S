// The entry routine: the only code that runs where the boot firmware put the image. It has no
// stack and branches only relative to the program counter. It changes t0 to t3, ra and sp; the
// other registers, the boot arguments in a0 to a3 among them, are on their way to the kernel.
//
// An instruction in a delay slot is indented by one more space.

#include "image/memory_map.h"
#include "loader/processor.h"

#define STATUS_MODE (STATUS_IE | STATUS_EXL | STATUS_ERL | STATUS_KSU)

        .set    noreorder
        .set    noat
        .section .text.startup_entry, "ax"
        .globl  startup
        .type   startup, @function
startup:

// The firmware may have left a watch point, an interrupt or the timer armed, and the loader has
// no exception handler.
quiet_processor:
        mtc0    $zero, CP0_WATCH_LO
        mtc0    $zero, CP0_WATCH_HI
        mtc0    $zero, CP0_CAUSE
        mfc0    $t0, CP0_STATUS
        li      $t1, STATUS_CU0 | STATUS_MODE
        or      $t0, $t0, $t1
        xori    $t0, $t0, STATUS_MODE
        mtc0    $t0, CP0_STATUS
        ehb
        mtc0    $zero, CP0_COUNT
        mtc0    $zero, CP0_COMPARE
        ehb

// Only a branch-and-link tells where this code really runs.
find_run_offset:
        la      $t0, return_point
        bal     return_point
         nop                                    // delay slot
return_point:
        subu    $t0, $ra, $t0                   // run address minus link address
        beqz    $t0, zero_state
         nop                                    // delay slot

// The kernel will be decoded over the place where the image lies now.
copy_image:
        li      $t1, link_address               // destination
        addu    $t0, $t0, $t1                   // source
        la      $t2, loader_state               // end: link_address + relocated_size
1:      lw      $t3, 0($t0)
        sw      $t3, 0($t1)
        addiu   $t1, $t1, 4
        slt     $t3, $t1, $t2
        bnez    $t3, 1b
         addiu  $t0, $t0, 4                     // delay slot

// The copy went through the data cache, where instruction fetch does not look. The link script
// makes sure that both ends of the range are line addresses.
make_copy_fetchable:
        li      $t1, link_address
1:      beq     $t1, $t2, 2f
         nop                                    // delay slot
        cache   HIT_WRITEBACK_INVALIDATE_D, 0($t1)
        cache   HIT_INVALIDATE_I, 0($t1)
        b       1b
         addiu  $t1, $t1, cache_line_size       // delay slot
2:      sync

// The record lies behind the image, so the firmware has not initialised it.
zero_state:
        la      $t1, loader_state
        la      $t2, loader_state_end
1:      beq     $t1, $t2, enter_boot_main
         nop                                    // delay slot
        sw      $zero, 0($t1)
        b       1b
         addiu  $t1, $t1, 4                     // delay slot

// The jump is absolute: it leaves the firmware's copy of the image for good.
enter_boot_main:
        la      $sp, initial_stack_pointer
        la      $t0, boot_main
        jr      $t0
         nop                                    // delay slot

        .size   startup, . - startup
