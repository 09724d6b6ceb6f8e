#!/bin/sh
# Includes run one way only: each folder below names the project folders its files may include
# from, and any other include of a project folder is reported. The module's folders depend on the
# ones beneath them, the environment on platform/ alone, and the tests, benchmarks and fuzz targets
# on everything they exercise. A folder holding C++ files that no rule covers is reported too, so
# a new folder cannot slip past the check.
# Usage: include_direction.sh SOURCE_DIR
set -u
cd "$1" || exit 2

exercised="environment module window dispatch menu state resources platform"

# The folders a folder's files may include from; fails for a folder no rule covers.
allowed_for() {
    case $1 in
    platform) echo "platform" ;;
    state) echo "state platform" ;;
    menu) echo "menu state platform" ;;
    dispatch) echo "dispatch state platform" ;;
    window) echo "window dispatch menu state platform" ;;
    module) echo "module window dispatch menu state platform" ;;
    resources) echo "resources" ;;
    environment) echo "environment platform" ;;
    tests) echo "tests $exercised" ;;
    bench) echo "bench tests $exercised" ;;
    fuzz) echo "fuzz tests $exercised" ;;
    *) return 1 ;;
    esac
}

# The repository's top folders, without hidden folders and build trees.
project_folders() {
    for dir in */; do
        dir=${dir%/}
        case $dir in build*) continue ;; esac
        [ -e "$dir/CMakeCache.txt" ] && continue
        echo "$dir"
    done
}

cpp_files() {
    find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o \
        -name '*.def' \)
}

check() {
    folder=$1
    if ! allowed=$(allowed_for "$folder"); then
        echo "$folder/ holds C++ files, but no rule says what they may include"
        return
    fi
    cpp_files "$folder" |
        xargs -r grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z0-9_]+/' |
        sed -E 's/:.*["<]/ /; s/\/$//' | sort -u |
        while read -r file included; do
            case " $folders " in *" $included "*) ;; *) continue ;; esac
            case " $allowed " in
            *" $included "*) ;;
            *) echo "$file includes from $included/, which $folder/ must not depend on" ;;
            esac
        done
}

folders=$(project_folders | tr '\n' ' ')
report=$(
    for folder in $folders; do
        [ -n "$(cpp_files "$folder" | head -n 1)" ] && check "$folder"
    done
)
if [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
exit 0
