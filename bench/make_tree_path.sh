# Sourced by the bench scripts: sets make_tree to the shared make-tree script, from MAKE_TREE or
# the shared folder beside the checkout, or stops.
make_tree=${MAKE_TREE:-}
if [ -z "$make_tree" ]; then
    for candidate in ../shared/bench/make-tree ../../shared/bench/make-tree /work/shared/bench/make-tree; do
        if [ -f "$candidate" ]; then make_tree=$candidate; break; fi
    done
fi
[ -n "$make_tree" ] || { echo "make-tree not found: set MAKE_TREE" >&2; exit 1; }
