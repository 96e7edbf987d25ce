# The tests. They call make themselves for every image that they boot.

# *_host_test.cpp: firmware sources compiled for the host, under the sanitizers.
sanitized_dir = $(BUILD)/sanitized
sanitize      = -fsanitize=address,undefined -fno-sanitize-recover=all

host_test_sources := $(wildcard tests/*_host_test.cpp)
sources_under_test = $(wildcard console/*.cpp)

$(sanitized_dir)/%.cpp.o: %.cpp $(makefiles) | $(setup)
	$(call step,HOSTCXX) $(CXX) -Itests/simulated $(host_cxxflags) $(sanitize) -c $< -o $@

$(sanitized_dir)/host_tests: $(patsubst %,$(sanitized_dir)/%.o,$(host_test_sources) $(sources_under_test))
	$(call step,HOSTLD) $(CXX) $(sanitize) $^ -lgtest_main -lgtest -o $@

# Every other *_test.cpp: the real build, and its products on the emulated board.
board_test_sources := $(filter-out $(host_test_sources),$(wildcard tests/*_test.cpp))
boot_objects = $(host_dir)/tests/boot.cpp.o $(host_dir)/tests/tools.cpp.o $(board_objects)

$(host_dir)/board_tests: $(board_test_sources:%=$(host_dir)/%.o) $(boot_objects)
	$(call step,HOSTLD) $(CXX) $^ -lunicorn -lgtest_main -lgtest -o $@

# Test code spends its time being compiled, not running.
$(host_dir)/%_test.cpp.o $(sanitized_dir)/%_test.cpp.o: host_cxxflags += -O0

# All that the tests' own makes share. It is up to date before they start, so they only read it.
image_parts = $(loader_objects) $(target_dir)/loader.ld $(stand_in_payload)

test_programs = $(host_dir)/board_tests $(sanitized_dir)/host_tests

test: $(test_programs) $(image_parts) $(host_dir)/run $(target_dir)/tests/console_kernel.elf
	$(quiet)BUILD=$(BUILD) CROSS_COMPILE='$(CROSS_COMPILE)' tests/run.sh $(test_programs)
