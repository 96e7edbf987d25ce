# The tests. They call make themselves for every image that they boot.

tools_object = $(host_dir)/tests/tools.cpp.o
board_tests  = $(patsubst %,$(host_dir)/%.o,$(wildcard tests/*_test.cpp))

$(host_dir)/board_tests: $(board_tests) $(host_dir)/tests/boot.cpp.o $(tools_object) $(board_objects)
	$(call step,HOSTLD) $(CXX) $^ -lunicorn -lgtest_main -lgtest -o $@

# All that the tests' own makes share. It is up to date before they start, so they only read it.
image_parts = $(loader_objects) $(target_dir)/loader.ld $(stand_in_payload)

test_programs = $(host_dir)/board_tests

test: $(test_programs) $(image_parts) $(host_dir)/run
	$(quiet)BUILD=$(BUILD) CROSS_COMPILE='$(CROSS_COMPILE)' tests/run.sh $(test_programs)
