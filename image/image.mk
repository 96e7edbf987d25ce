# Compiling for the target, and the way from a payload to the boot image file.

target_cc      = $(CROSS_COMPILE)gcc
target_cxx     = $(CROSS_COMPILE)g++
target_ld      = $(CROSS_COMPILE)ld --fatal-warnings
target_objcopy = $(CROSS_COMPILE)objcopy

target_dir   = $(work_dir)/target
deliverables = $(BUILD)/loader.elf $(BUILD)/loader.bin

# Not -march=1004kc: that allows DSP instructions, which trap while Status.MX is clear.
target_flags = -EL -mabi=32 -march=mips32r2 -mtune=1004kc -msoft-float
# Absolute addresses only: gp still holds the firmware's value when the kernel starts.
target_flags += -mno-abicalls -fno-pic -G0
# There is no C library; only the compiler's own headers can be found.
target_flags += -ffreestanding -nostdinc -iwithprefix include
target_flags += -fno-stack-protector -fno-asynchronous-unwind-tables
# Lets the linker drop every function that is not called.
target_flags += -ffunction-sections
target_flags += $(common_flags) "-ffile-prefix-map=$$PWD=."

target_cxxflags = $(target_flags) -std=c++20 -fno-exceptions -fno-rtti $(OPTIMIZE) $(warnings)
target_asflags  = $(target_flags) -Werror -Wa,--fatal-warnings

# The decoder's header must be read in the same way wherever it is included.
decoder_flags = -isystem $(LZMA_SDK) -D_LZMA_PROB32

loader_sources := $(sort $(wildcard console/*.cpp loader/*.S loader/*.cpp loader/libc/*.cpp))
loader_objects  = $(loader_sources:%=$(target_dir)/%.o) $(target_dir)/sdk/LzmaDec.c.o

$(target_dir)/loader/decoder.cpp.o: $(LZMA_SDK)/LzmaDec.c
$(target_dir)/loader/decoder.cpp.o: target_cxxflags += $(decoder_flags)

# The kernel gets s0 to s7 and fp as the firmware left them. boot_main never returns, so it would
# not restore them; instead it may not use them at all, at any level of optimisation.
$(target_dir)/loader/main.cpp.o: target_cxxflags += -fomit-frame-pointer \
    $(addprefix -ffixed-,s0 s1 s2 s3 s4 s5 s6 s7 fp)

map_constant = $(shell image/constant.sh $1)

# An image of another payload or other settings must not stay to be flashed, whatever fails later.
withdraw_image = rm -f $(deliverables) $(work_dir)/linked.elf

# Changes when a setting or the list of sources does, and everything is then compiled again.
settings = $(CROSS_COMPILE) $(LZMA_SDK) $(OPTIMIZE) $(DECODER_OPTIMIZE) $(loader_sources)
$(target_dir)/settings: FORCE | $(setup)
	@mkdir -p $(@D)
	@echo '$(settings)' | cmp -s - $@ || { $(withdraw_image); echo '$(settings)' >$@; }

target_recipe = $(target_dir)/settings $(makefiles)

$(target_dir)/%.cpp.o: %.cpp $(target_recipe)
	$(call step,CXX) $(target_cxx) $(target_cxxflags) -c $< -o $@

$(target_dir)/%.S.o: %.S $(target_recipe)
	$(call step,AS) $(target_cc) $(target_asflags) -c $< -o $@

$(target_dir)/sdk/LzmaDec.c.o: $(LZMA_SDK)/LzmaDec.c $(target_recipe)
	$(call step,CC) $(target_cc) $(target_flags) $(decoder_flags) -Iloader/libc $(DECODER_OPTIMIZE) \
	    -c $< -o $@

$(LZMA_SDK)/LzmaDec.c: | $(setup)
	@test -f $@ || { echo "error: $@ is missing; install lzma-dev or set LZMA_SDK" >&2; exit 1; }

$(target_dir)/loader.ld: image/loader.ld image/memory_map.h $(target_recipe)
	$(call step,CPP) $(target_cc) -E -P -undef -nostdinc -x c -I. $< -o $@

stand_in_payload = $(target_dir)/emulator/stand_in_kernel.lzma
ifeq ($(origin PAYLOAD),undefined)
PAYLOAD = $(stand_in_payload)
$(work_dir)/payload.lzma: $(stand_in_payload)
else
override PAYLOAD := $(value PAYLOAD)
endif
# Make does not expand the name and the shell gets it from the environment: no character is special.
export PAYLOAD

# The tests set this to "true" to see what the loader does with a payload that we would refuse.
check_payload = image/check_payload.sh

# Our copy changes when the payload's bytes do, whatever the file's name and age.
$(work_dir)/payload.lzma: FORCE | $(setup)
	@mkdir -p $(@D)
	$(quiet)$(check_payload) "$$PAYLOAD" || { $(withdraw_image); exit 1; }
	$(quiet)cmp -s - $@ <"$$PAYLOAD" || { $(withdraw_image); cat <"$$PAYLOAD" >$@; }

$(work_dir)/linked.elf: $(work_dir)/payload.lzma image/payload.S $(target_dir)/loader.ld \
                        $(loader_objects)
	@$(withdraw_image)
	$(quiet)$(target_cc) $(target_asflags) '-DPAYLOAD_FILE="$<"' -c image/payload.S -o $(@D)/payload.o
	$(call step,LD) $(target_ld) -T $(target_dir)/loader.ld --gc-sections -Map=$(@D)/linked.map \
	    $(loader_objects) $(@D)/payload.o -o $@

$(BUILD)/loader.bin: $(work_dir)/linked.elf
	$(call step,OBJCOPY) $(target_objcopy) -O binary $< $@

# The linker names the _binary_loader_bin_* symbols after the path that it is given, so it has to
# run in BUILD. The page size is the segment's alignment and its offset in the file.
$(BUILD)/loader.elf: $(BUILD)/loader.bin image/wrap.ld
	$(call step,WRAP) ld=$$(realpath -s "$$(command -v $(CROSS_COMPILE)ld)") && \
	    env -C $(@D) "$$ld" --fatal-warnings -T "$$PWD/image/wrap.ld" -z max-page-size=0x1000 \
	    -Ttext=$(call map_constant,image_load_address) -b binary loader.bin -o loader.elf

image: $(BUILD)/loader.elf
	$(quiet)image/report.sh '$(CROSS_COMPILE)nm' $(work_dir)/linked.elf $(work_dir)/payload.lzma
