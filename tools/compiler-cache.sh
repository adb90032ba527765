# The compiler cache's figure for each build (cmake/compilerCache.cmake puts
# ccache in front of every build's compiler). Source it, then:
#
#   compiler_cache_build NAME COMMAND...  runs a build and prints "compiler
#                                         cache: NAME 812 hits, 3 misses (99.6 %)"
#   compiler_cache_line NAME LOG          that line from a statistics log
#
# tools/steps.sh sources it for the long commands.

# compiler_cache_line NAME LOG: the compiler cache's figure for one build,
# from the statistics log ccache wrote for it (a counter's name a line):
# "compiler cache: NAME 812 hits, 3 misses (99.6 %)".
compiler_cache_line() {
  awk -v name="$1" '
    /^(direct|preprocessed)_cache_hit$/ { hits++ }
    /^cache_miss$/ { misses++ }
    END {
      if (hits + misses == 0) print "compiler cache: " name " compiled nothing through it"
      else printf "compiler cache: %s %d hits, %d misses (%.1f %%)\n", name, hits, misses, 100 * hits / (hits + misses)
    }' "$2"
}

# compiler_cache_build NAME COMMAND...: runs a build (a command, or a function
# of the caller) and prints its compiler cache figure; returns its status.
# The figure counts only this build's compilations: ccache writes them to a
# statistics log of the build's own (CCACHE_STATSLOG), where zeroing the
# shared counters would count whatever else the machine compiles meanwhile.
compiler_cache_build() {
  local name=$1 log status
  shift
  log=$(mktemp)
  # Inside `if`, a caller's set -e does not end the script before the figure.
  if CCACHE_STATSLOG=$log "$@"; then status=0; else status=$?; fi
  compiler_cache_line "$name" "$log"
  rm -f "$log"
  return "$status"
}
