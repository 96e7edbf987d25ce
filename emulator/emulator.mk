# The emulated board, and the small kernels that stand in for Linux on it.

host_dir      = $(work_dir)/host
host_cxxflags = $(common_flags) -std=c++20 -O2 $(warnings)

$(host_dir)/%.cpp.o: %.cpp $(makefiles) | $(setup)
	$(call step,HOSTCXX) $(CXX) $(host_cxxflags) -c $< -o $@

board_objects = $(host_dir)/emulator/board.cpp.o $(host_dir)/emulator/firmware.cpp.o

$(host_dir)/run: $(host_dir)/emulator/run.cpp.o $(board_objects)
	$(call step,HOSTLD) $(CXX) $^ -lunicorn -o $@

run: image $(host_dir)/run
	$(quiet)$(host_dir)/run $(BUILD)/loader.elf

# A kernel is one source file and the console.
kernel_sources := $(wildcard emulator/*_kernel.cpp tests/*_kernel.cpp)
console_objects = $(filter $(target_dir)/console/%,$(loader_objects))

.SECONDARY: $(foreach stage,cpp.o elf bin,$(kernel_sources:%.cpp=$(target_dir)/%.$(stage)))

$(target_dir)/%_kernel.elf: $(target_dir)/%_kernel.cpp.o $(console_objects) emulator/kernel.ld
	$(call step,LD) $(target_ld) -T emulator/kernel.ld --nmagic \
	    -Ttext=$(call map_constant,kernel_load_address) $(filter %.o,$^) -o $@

$(target_dir)/%_kernel.bin: $(target_dir)/%_kernel.elf
	$(call step,OBJCOPY) $(target_objcopy) -O binary $< $@

# lzma_alone prints its banner even when all is well.
%.lzma: %.bin
	$(call step,LZMA) log=$$(lzma_alone e $< $@ $(lzma_options) 2>&1) || { echo "$$log" >&2; exit 1; }
