#!/bin/sh
# The module's folders include one another in one direction only: each folder below names the
# folders its files may include from, and any other include of a project folder is reported.
# Usage: include_direction.sh SOURCE_DIR
set -u
cd "$1" || exit 2
status=0
check() {
    folder=$1
    allowed=$2
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        grep -oE '^#include "[a-z_]+/' "$file" | sed 's/#include "//; s/\///' | sort -u |
            while read -r included; do
                case " $allowed " in
                *" $included "*) ;;
                *) echo "$file includes from $included/, which $folder/ must not depend on" ;;
                esac
            done
    done
}
report=$(
    check platform "platform"
    check state "state platform"
    check menu "menu state platform"
    check dispatch "dispatch state platform"
    check resources "resources"
)
if [ -n "$report" ]; then
    echo "$report"
    status=1
fi
exit $status
