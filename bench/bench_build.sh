# Sourced by the bench scripts: builds the benchmark programs named in $targets into $build
# (KELVARO_BENCH_BUILD, default build-bench). A build folder that is already configured keeps its
# build type; a new one is configured as Release.
build=${KELVARO_BENCH_BUILD:-build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARO_TESTS=OFF >/dev/null
fi
cmake -S . -B "$build" -DKELVARO_BENCH=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets --parallel "${KELVARO_JOBS:-4}" >/dev/null
