#!/bin/sh
# verify_sample.sh TOOL ARGUMENTS: runs `TOOL verify ARGUMENTS`. Where the sandbox cannot
# start (a chroot, a container without user namespaces), verify refuses to run a bank's code;
# the sample is this project's own, so it is then verified again with --no-sandbox.
tool="$1"
shift
err=$(mktemp) || exit 2
trap 'rm -f "$err"' EXIT
"$tool" verify "$@" 2>"$err"
status=$?
cat "$err" >&2
if [ "$status" -eq 2 ] && grep -q 'the sandbox cannot start' "$err"; then
    echo "verify_sample.sh: the sandbox cannot start here; verifying the sample with --no-sandbox" >&2
    "$tool" verify --no-sandbox "$@"
    status=$?
fi
exit "$status"
