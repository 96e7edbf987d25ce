// See hand_off.h. This is assembly because C++ can neither promise a tail call nor set sp.

// The first four arguments are already where the kernel wants them; the others are on the stack.
#define ENTRY_ARGUMENT 16($sp)
#define RA_ARGUMENT    20($sp)

        .set    noreorder
        .section .text.hand_off, "ax"
        .balign 4
        .globl  hand_off
        .type   hand_off, @function
hand_off:
        lw      $t9, ENTRY_ARGUMENT
        lw      $ra, RA_ARGUMENT
        la      $sp, initial_stack_pointer
        jr      $t9
         nop                                    // delay slot

        .size   hand_off, . - hand_off
