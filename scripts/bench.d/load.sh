# Sourced by the benchmarks (not one itself): print_load writes the machine's load averages and core
# count on one line, "load=<1, 5 and 15 min> cores=N". Wall times move with other work on the machine,
# the engine-to-bare ratios much less: the figures carry the load they were measured under.
print_load() {
  local one five fifteen rest
  read -r one five fifteen rest </proc/loadavg
  echo "load=$one,$five,$fifteen cores=$(nproc)"
}
