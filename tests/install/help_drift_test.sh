#!/usr/bin/env bash
# The manual page and the shell completion name every command and flag that kevo-host --help
# lists; the manual page passes mandoc's lint and renders with man, and the desktop entry is valid.
# Usage: help_drift_test.sh KEVO_HOST MANUAL_PAGE COMPLETION DESKTOP_ENTRY
set -euo pipefail
host=$1 page=$2 completion=$3 entry=$4
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

help=$("$host" --help)
commands=$(sed -n '/^commands:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
flags=$(sed -n '/^flags:/,/^$/p' <<<"$help" | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p')
[ "$(wc -w <<<"$commands")" -ge 9 ] || fail "cannot read the commands of --help: $commands"
[ "$(wc -w <<<"$flags")" -ge 15 ] || fail "cannot read the flags of --help: $flags"
for word in $commands $flags; do
    # The page writes each hyphen as \-.
    grep -qF -- "${word//-/\\-}" "$page" || fail "the manual page does not describe $word"
    grep -qwF -- "$word" "$completion" || fail "the completion does not offer $word"
done

lint=$(mandoc -T lint "$page" 2>&1) || true
[ -z "$lint" ] || fail "mandoc -T lint: $lint"
rendered=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || fail "man -l cannot render the page"
[ -z "$rendered" ] || fail "man -l warned: $rendered"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
exit $status
