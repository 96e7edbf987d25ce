# The tests. They call make themselves for every image that they boot.

# *_host_test.cpp: firmware sources compiled for the host, under the sanitizers.
sanitized_dir = $(work_dir)/sanitized
sanitize      = -fsanitize=address,undefined -fno-sanitize-recover=all

host_test_sources := $(wildcard tests/*_host_test.cpp)
sources_under_test = $(wildcard console/*.cpp) loader/decoder.cpp sdk/LzmaDec.c

$(sanitized_dir)/%.cpp.o: %.cpp $(makefiles) | $(setup)
	$(call step,HOSTCXX) $(CXX) -Itests/simulated $(host_cxxflags) $(sanitize) $(decoder_flags) -c $< -o $@

$(sanitized_dir)/sdk/LzmaDec.c.o: $(LZMA_SDK)/LzmaDec.c $(makefiles)
	$(call step,HOSTCC) $(CC) $(common_flags) -O1 $(sanitize) $(decoder_flags) -c $< -o $@

$(sanitized_dir)/host_tests: $(host_test_sources:%=$(sanitized_dir)/%.o) \
                             $(sources_under_test:%=$(sanitized_dir)/%.o) $(host_dir)/tests/tools.cpp.o
	$(call step,HOSTLD) $(CXX) $(sanitize) $^ -lgtest_main -lgtest -o $@

# Every other *_test.cpp: the real build, and its products on the emulated board.
board_test_sources := $(filter-out $(host_test_sources),$(wildcard tests/*_test.cpp))
boot_objects = $(host_dir)/tests/boot.cpp.o $(host_dir)/tests/tools.cpp.o $(board_objects)

$(host_dir)/board_tests: $(board_test_sources:%=$(host_dir)/%.o) $(boot_objects)
	$(call step,HOSTLD) $(CXX) $^ -lunicorn -lgtest_main -lgtest -o $@

# Test code spends its time being compiled, not running.
$(host_dir)/%_test.cpp.o $(sanitized_dir)/%_test.cpp.o: host_cxxflags += -O0

# Real MIPS code, as much as a Linux kernel with its root file system: the toolchain's libraries.
large_kernel = $(host_dir)/large_kernel
$(large_kernel).lzma: lzma_options = -lc1 -lp2 -pb2 -d21
$(large_kernel).bin: | $(setup)
	$(call step,GEN) for library in libc.so.6 libstdc++.so.6 libm.so.6 libc.a; do \
	    cat "$$($(target_cxx) -print-file-name=$$library)" || exit; done >$@ && truncate -s '<6917300' $@

# All that the tests' own makes share. It is up to date before they start, so they only read it.
test_inputs = $(large_kernel).lzma $(loader_objects) $(target_dir)/loader.ld $(stand_in_payload)
test_environment = WORK_DIR=$(work_dir) CROSS_COMPILE='$(CROSS_COMPILE)' LZMA_SDK=$(LZMA_SDK)

test_programs = $(host_dir)/board_tests $(sanitized_dir)/host_tests

test: $(test_inputs) $(test_programs) $(host_dir)/run $(target_dir)/tests/console_kernel.elf
	$(quiet)$(test_environment) tests/run.sh $(test_programs)

$(host_dir)/bench: $(host_dir)/tests/bench.cpp.o $(boot_objects)
	$(call step,HOSTLD) $(CXX) $^ -lunicorn -o $@

bench: $(test_inputs) $(host_dir)/bench
	$(quiet)$(test_environment) $(host_dir)/bench
