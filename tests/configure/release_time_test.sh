#!/bin/sh
# The release clock needs nothing but CMake: cmake/release-time.cmake turns
# release dates into the seconds that GNU date gives (leap days, century
# years, year ends), refuses what is not a date from 1970 on, follows
# SOURCE_DATE_EPOCH and leaves it as it was; and a whole configure passes
# where date refuses -d, with the Debian changelog dated as date -R would.
# Usage: release_time_test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL ($case): $*"; status=1; }

# Prints what release-time.cmake makes of VORNEL_RELEASE_DATE $1.
cat > "$work/clock.cmake" << CLOCK
include("$source/cmake/release-time.cmake")
vornel_format_time(rfc2822 \${VORNEL_SOURCE_DATE_EPOCH} "%a, %d %b %Y %H:%M:%S +0000")
message("\${VORNEL_SOURCE_DATE_EPOCH} \${VORNEL_RELEASE_DATE} [\${rfc2822}] [\$ENV{SOURCE_DATE_EPOCH}]")
CLOCK
clock() { cmake -DVORNEL_RELEASE_DATE="$1" -P "$work/clock.cmake" 2>&1; }

for case in 1970-01-01 1999-12-31 2000-02-29 2000-03-01 2024-02-29 2026-12-31 2038-01-19 \
    2100-03-01 2400-02-29; do
    seconds=$(date -u -d "$case" +%s)
    want="$seconds $case [$(date -R -u -d "@$seconds")] []"
    got=$(clock "$case") || true
    [ "$got" = "$want" ] || fail "got \"$got\", expected \"$want\""
done

for case in 2026-02-30 2025-02-29 2100-02-29 2026-13-01 2026-00-10 1969-12-31 26-12-31 2026-1-1; do
    ! clock "$case" > /dev/null || fail "taken as a date"
done

case=SOURCE_DATE_EPOCH
got=$(SOURCE_DATE_EPOCH=951868799 clock 2026-12-31) || true
[ "$got" = "951868799 2000-02-29 [Tue, 29 Feb 2000 23:59:59 +0000] [951868799]" ] || fail "got \"$got\""
! SOURCE_DATE_EPOCH=yesterday clock 2026-12-31 > /dev/null || fail "a word taken as seconds"

# A date like the BSDs' and macOS's, without -d.
case="configure without date -d"
mkdir "$work/bin"
real_date=$(command -v date)
cat > "$work/bin/date" << DATE
#!/bin/sh
for argument; do
    case \$argument in -d* | --date*) echo "date: illegal option -- d" >&2; exit 1 ;; esac
done
exec $real_date "\$@"
DATE
chmod +x "$work/bin/date"
release_date=$(sed -n 's/^set(VORNEL_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source/CMakeLists.txt")
if PATH="$work/bin:$PATH" cmake -S "$source" -B "$work/build" -DBUILD_TESTING=OFF \
    -DVORNEL_PLATFORM=posix > "$work/configure.log" 2>&1; then
    grep -qx " -- .*>  $(date -R -u -d "$release_date")" "$work/build/debian/changelog" ||
        fail "changelog: $(grep '^ --' "$work/build/debian/changelog")"
else
    tail -20 "$work/configure.log"
    fail "configure failed"
fi
[ $status = 0 ] && echo "release time: dates to seconds as GNU date, bad dates refused, configure without date -d"
exit $status
