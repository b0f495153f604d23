#!/usr/bin/env bash
# Maps in a real git repository, set up as the README says: two designers' branches of a
# level merged through qxm's merge driver, once cleanly and once with a conflict; git log -p
# through a history that holds a .qxm that is not a map; git difftool on an added map.
#
#   tests/qxm/git_test.sh path/to/qxm
set -euo pipefail
qxm="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The recipe names plain `qxm`; a git of its own, with no settings from this machine.
mkdir "$work/bin" "$work/home"
ln -s "$qxm" "$work/bin/qxm"
export PATH="$work/bin:$PATH" HOME="$work/home" GIT_CONFIG_NOSYSTEM=1 GIT_PAGER=cat PAGER=cat
export GIT_AUTHOR_DATE="2024-05-01T12:00:00Z" GIT_COMMITTER_DATE="2024-05-01T12:00:00Z"

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
# expect_contains TEXT PART WHAT
expect_contains() {
    case "$1" in
    *"$2"*) ;;
    *) fail "$3: no \"$2\" in:"$'\n'"$1" ;;
    esac
}

robot_fields="X Y XVel YVel Reserved Red Green Blue Black AllKeys Wrench Bombs Fuel Gold Energy
Magnet Swords Lives Power MaxPower Equipment SaveX SaveY"

# level OUT SETTING...: writes the map OUT, 20 x 12 empty blocks but for the settings:
#   X,Y=ICON               block X,Y's icon
#   message=TEXT           message 7
#   lives=N                the robot's lives (3 without)
#   template=KIND,X,Y      a template without a path, at pixel X, Y (in this order)
level() {
    local out="$1" message="" lives=3 templates="" s kind x y
    shift
    declare -A icons=()
    for s in "$@"; do
        case "$s" in
        message=*) message="${s#message=}" ;;
        lives=*) lives="${s#lives=}" ;;
        template=*)
            IFS=, read -r kind x y <<<"${s#template=}"
            templates+="${templates:+, }{\"kind\": $kind, \"x\": $x, \"y\": $y, \"nodes\": null}"
            ;;
        *=*) icons["${s%%=*}"]="${s#*=}" ;;
        esac
    done
    {
        printf '{"width": 20, "height": 12, "rows": ['
        for ((y = 0; y < 12; y++)); do
            ((y > 0)) && printf ', '
            printf '['
            for ((x = 0; x < 20; x++)); do
                ((x > 0)) && printf ', '
                printf '[%s, 0, 0, 0, 0]' "${icons[$x,$y]:-0}"
            done
            printf ']'
        done
        printf '], "messages": [""'
        for ((i = 1; i < 256; i++)); do
            if ((i == 7)); then printf ', "%s"' "$message"; else printf ', ""'; fi
        done
        printf '], "templates": [%s], "active": [], "robot": {' "$templates"
        local first=1 field
        for field in $robot_fields; do
            ((first)) || printf ', '
            first=0
            if [ "$field" = Lives ]; then printf '"Lives": %s' "$lives"; else printf '"%s": 0' "$field"; fi
        done
        printf '}}'
    } | qxm build - -o "$out"
}

paste="3,4=40 4,4=40 5,4=40 6,4=40 7,4=40 8,4=40 9,4=40"

git init -q -b main "$work/repo"
cd "$work/repo"
git config user.name "Level Designer"
git config user.email designer@example.org
# The README's recipe.
echo '*.qxm diff=qxm merge=qxm' >>.gitattributes
git config diff.qxm.textconv 'qxm dump --textconv'
git config merge.qxm.name 'Quarrix map'
git config merge.qxm.driver 'qxm merge %O %A %B -o %A'

level mine1.qxm 2,2=5 template=1,80,48
git add .gitattributes mine1.qxm
git commit -qm "The first mine"

echo "== a clean merge: a paste and a template on one branch, a message, a block and the lives on the other"
git checkout -q -b alice
level mine1.qxm 2,2=5 $paste template=1,80,48 template=9,32,16
git commit -qam "Alice: a ledge and an eyeball"
git checkout -q -b bob main
level mine1.qxm 2,2=5 15,10=7 message="Find the key" lives=5 template=1,80,48 template=4,0,16
git commit -qam "Bob: a key, its message and more lives"
git checkout -q alice
if ! output="$(git merge --no-edit bob 2>&1)"; then
    fail "the clean merge failed:"$'\n'"$output"
fi
level "$work/expected.qxm" 2,2=5 $paste 15,10=7 message="Find the key" lives=5 \
    template=1,80,48 template=9,32,16 template=4,0,16
cmp -s mine1.qxm "$work/expected.qxm" ||
    fail "the clean merge: $(qxm diff "$work/expected.qxm" mine1.qxm || true)"
[ -z "$(git status --porcelain)" ] || fail "the clean merge left: $(git status --porcelain)"
git merge --abort 2>/dev/null || true

echo "== a conflict: the same block made different icons on two branches"
git checkout -q -b carol main
level mine1.qxm 2,2=5 12,4=40 template=1,80,48
git commit -qam "Carol: a gold block"
git checkout -q -b dave main
level mine1.qxm 2,2=5 12,4=41 lives=4 template=1,80,48
git commit -qam "Dave: a stone block, one life less"
git checkout -q carol
if output="$(git merge --no-edit dave 2>&1)"; then
    fail "the conflicting merge succeeded:"$'\n'"$output"
fi
expect_contains "$output" "block 12,4: icon 40 here, 41 there" "the conflict report"
expect_contains "$output" "qxm: 1 conflict; the merged map has the value here (OURS) for each" \
    "the conflict report"
expect_contains "$output" "CONFLICT (content): Merge conflict in mine1.qxm" "git's report"
expect_contains "$(git status --porcelain)" "UU mine1.qxm" "the conflicted file"
# The map keeps this side's block and takes the other side's lives.
level "$work/expected.qxm" 2,2=5 12,4=40 lives=4 template=1,80,48
cmp -s mine1.qxm "$work/expected.qxm" ||
    fail "the conflicting merge: $(qxm diff "$work/expected.qxm" mine1.qxm || true)"
# Every conflict the other way, from the three versions git keeps, as docs/qxm.md says.
git show :1:mine1.qxm >"$work/base.qxm"
git show :2:mine1.qxm >"$work/ours.qxm"
git show :3:mine1.qxm >"$work/theirs.qxm"
qxm merge "$work/base.qxm" "$work/ours.qxm" "$work/theirs.qxm" --take theirs -o mine1.qxm >/dev/null 2>&1 ||
    fail "qxm merge --take theirs"
level "$work/expected.qxm" 2,2=5 12,4=41 lives=4 template=1,80,48
cmp -s mine1.qxm "$work/expected.qxm" ||
    fail "--take theirs: $(qxm diff "$work/expected.qxm" mine1.qxm || true)"
git merge --abort 2>/dev/null || true

echo "== git log -p through a .qxm that is not a map"
git checkout -q main
printf 'a placeholder: the real map comes later\n' >placeholder.qxm
: >empty.qxm
git add placeholder.qxm empty.qxm
git commit -qm "Placeholders"
level placeholder.qxm 1,1=9
git commit -qam "The placeholder becomes a map"
if ! output="$(git log -p 2>&1)"; then
    fail "git log -p stopped:"$'\n'"$output"
fi
expect_contains "$output" "(not a Quarrix map: 40 bytes that do not start with QXRK)" "git log -p"
expect_contains "$output" "(not a Quarrix map: an empty file)" "git log -p"
expect_contains "$output" "The first mine" "git log -p, down to the first commit"
expect_contains "$output" '[5, 0, 0, 0, 0]' "git log -p, the first commit's map"
output="$(git show HEAD~1 2>&1)" || fail "git show stopped:"$'\n'"$output"

echo "== git difftool -x 'qxm diff' on an added map"
output="$(git difftool -y -x 'qxm diff' HEAD~2 HEAD -- placeholder.qxm mine1.qxm 2>&1 || true)"
expect_contains "$output" "map added: 20 x 12 blocks" "difftool on the added map"
expect_contains "$output" "block 1,1: icon 0 -> 9" "difftool on the added map"

if ((failures > 0)); then
    echo "$failures failures" >&2
    exit 1
fi
echo "all git checks passed"
