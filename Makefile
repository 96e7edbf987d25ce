define help
make [PAYLOAD=kernel.lzma]      build the boot image: BUILD/loader.elf and BUILD/loader.bin
make run [PAYLOAD=kernel.lzma]  build it and boot it on the emulated board
make test                       run every test (GTEST_FILTER=pattern for some)
make bench                      measure the boot of a 6,917,300-byte kernel
make lint                       check the sources with clang-format and clang-tidy
make clean                      remove what was built

All but plain make and make clean first install what is missing of packages.txt.

PAYLOAD           an LZMA-alone file that states its size (default: a stand-in kernel)
BUILD             where everything is written ($(BUILD))
CROSS_COMPILE     the prefix of the cross toolchain ($(CROSS_COMPILE))
LZMA_SDK          the folder of LzmaDec.c, version 9.22 ($(LZMA_SDK))
OPTIMIZE          how our own firmware code is compiled ($(OPTIMIZE))
DECODER_OPTIMIZE  how the decoder is compiled ($(DECODER_OPTIMIZE))
V=1               show whole commands
endef

BUILD         ?= build
CROSS_COMPILE ?= mipsel-linux-gnu-
LZMA_SDK      ?= /usr/include/lzma

# -Os would save a little code, but its deeper frames take the console past 512 bytes of stack.
OPTIMIZE ?= -O2

# Nearly all of a boot is the decoder's loop. Plain -O2 moves instructions ahead of its branches,
# where they run whether needed or not; these two flags save 7.5% ("make bench").
DECODER_OPTIMIZE ?= -O2 -fno-sched-interblock -fsplit-paths

ifneq ($(words $(BUILD)),1)
$(error BUILD must name a folder, without spaces)
endif

MAKEFLAGS += --no-builtin-rules --no-print-directory
.DELETE_ON_ERROR:
.DEFAULT_GOAL := image
.PHONY: image run test bench lint setup clean help FORCE

# These goals install packages before anything is compiled, and use every core unless -j is given.
ifneq ($(filter run test bench lint,$(MAKECMDGOALS)),)
setup := setup
MAKEFLAGS += -j$(shell nproc)
endif

ifneq ($(filter clean,$(MAKECMDGOALS)),)
.NOTPARALLEL:
endif

# $(call step,NAME) starts the command that makes $@: a short line, or with V=1 the whole command.
quiet = $(if $(filter 1,$(V)),,@)
step  = $(quiet)$(if $(quiet),printf '  %-7s %s\n' $1 $@ && )mkdir -p $(@D) &&

# All but the two deliverables goes here, so that "make clean" is safe in a folder of the user's.
work_dir = $(BUILD)/loader-work

makefiles := Makefile image/image.mk emulator/emulator.mk tests/tests.mk
warnings  := -Wall -Wextra -Wshadow -Wconversion -Werror
common_flags = -I. -g -pipe -MD -MP

include $(filter-out Makefile,$(makefiles))

# Lint. Each file is a target of its own, so that clang-tidy runs in parallel.
tidy_target := $(addprefix tidy/,$(filter %.cpp,$(loader_sources)) $(kernel_sources))
tidy_host   := $(addprefix tidy/,$(filter-out $(kernel_sources),$(wildcard emulator/*.cpp tests/*.cpp)))
.PHONY: $(tidy_target) $(tidy_host)

lint: $(tidy_target) $(tidy_host)
	$(quiet)clang-format --dry-run --Werror $$(find console loader image emulator tests -name '*.cpp' -o -name '*.h')

$(tidy_target): tidy_flags = --target=mipsel-linux-gnu -ffreestanding
$(tidy_target) $(tidy_host): tidy/%: | setup
	@printf '  %-7s %s\n' TIDY $*
	$(quiet)clang-tidy --quiet $* -- -std=c++20 -I. -fno-caret-diagnostics $(decoder_flags) $(tidy_flags)

setup:
	$(quiet)./setup.sh

clean:
	$(quiet)rm -rf $(deliverables) $(work_dir)
	$(quiet)rmdir $(BUILD) 2>/dev/null || true

help:
	@:$(info $(help))

-include $(wildcard $(foreach dir,$(target_dir) $(host_dir) $(sanitized_dir),$(dir)/*/*.d $(dir)/*/*/*.d))
