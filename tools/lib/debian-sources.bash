# Shared by tools/install-web-deps and tools/install-desktop-deps (sourced, not run): Debian's
# source packages fetched and unpacked once into a cache, and the stamped build of a list of
# libraries into one prefix.
#
# The script that sources this sets, before calling anything here:
#   log_name        the name its messages start with
#   sudo            an array: () as root, (sudo) otherwise
#   src_root        where the unpacked sources live (<src_root>/<package>/tree)
#   cache_root      holds scratch/, the build folders (each removed once its library is built)
#   prefix          the install prefix
#   libs            the libraries in build order
#   src_pkg, src_ver, lib_deps
#                   associative arrays per library: Debian source package, the version it must
#                   have (an upstream version, or a whole Debian one), the libraries it links
#   recipe_helpers  the functions besides build_<lib> whose text belongs to every stamp
# and defines build_<lib> for each library: run in an empty scratch folder with the source tree
# as $1, installing into $prefix.

log() { echo "$log_name: $*" >&2; }

# apt-get source needs deb-src entries. When none is configured, write one file that mirrors
# every configured deb entry (same mirrors, suites and components) as deb-src.
src_list=/etc/apt/sources.list.d/ghost-pairs-deb-src.sources
ensure_deb_src() {
  local lists=()
  [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && lists+=("$f")
  done
  if [ ${#lists[@]} -gt 0 ] &&
    grep -qE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
    return 0
  fi
  log "these libraries are built from Debian's source packages, which need deb-src entries: writing $src_list"
  if [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
    log "not root and no sudo; as root add deb-src entries (or run this once as root)"
    exit 1
  fi
  local tmp
  tmp="$(mktemp)"
  {
    # deb822 stanzas: keep every field, turn the types into deb-src.
    for f in "${lists[@]}"; do
      case "$f" in
        *.sources)
          awk '
            BEGIN { RS = ""; FS = "\n" }
            {
              out = ""; deb = 0
              for (i = 1; i <= NF; i++) {
                if ($i ~ /^[[:space:]]*#/) continue
                if ($i ~ /^Types:/) {
                  if ($i ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1
                  $i = "Types: deb-src"
                }
                out = out $i "\n"
              }
              if (deb) printf "%s\n", out
            }
          ' "$f"
          ;;
      esac
    done
  } >"$tmp"
  # One-line lists: every "deb ..." line again as "deb-src ...", in the deb822 form.
  for f in "${lists[@]}"; do
    case "$f" in
      *.list)
        awk '
          $1 != "deb" { next }
          {
            signed = ""; i = 2
            if ($2 ~ /^\[/) {
              while (i <= NF) {
                if ($i ~ /signed-by=/) { signed = $i; sub(/.*signed-by=/, "", signed); sub(/\].*/, "", signed) }
                if ($i ~ /\]$/) { i++; break }
                i++
              }
            }
            printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
            for (j = i + 2; j <= NF; j++) printf " %s", $j
            printf "\n"
            if (signed != "") printf "Signed-By: %s\n", signed
            printf "\n"
          }
        ' "$f" >>"$tmp"
        ;;
    esac
  done
  if ! grep -q '^URIs:' "$tmp"; then
    rm -f "$tmp"
    log "no Debian deb entries found to mirror as deb-src"
    exit 1
  fi
  "${sudo[@]}" install -m 0644 "$tmp" "$src_list"
  rm -f "$tmp"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
}

# Unpacks Debian's source of library $1 into $src_root/<package>/ once; prints the source
# tree's path.
fetch_source() {
  local lib="$1" pkg="${src_pkg[$1]}" want="${src_ver[$1]}"
  local dir="$src_root/$pkg"
  if [ ! -f "$dir/.unpacked" ] || ! version_matches "$(cat "$dir/.unpacked")" "$want"; then
    ensure_deb_src
    rm -rf "$dir"
    mkdir -p "$dir/dl"
    log "fetching the source of $pkg"
    # Newest first (security updates); when a mirror lacks that one, the older ones of the
    # same upstream version in turn.
    local v fetched=0
    : >"$dir/fetch.log"
    local versions
    versions="$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV -u)"
    if [ -z "$versions" ]; then
      # deb-src entries without their indexes yet.
      "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
      versions="$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV -u)"
    fi
    for v in $versions; do
      version_matches "${v#*:}" "$want" || continue
      rm -f "$dir"/dl/*
      if (cd "$dir/dl" && apt-get source -q --download-only "$pkg=$v" >>"$dir/fetch.log" 2>&1); then
        fetched=1
        break
      fi
    done
    if [ "$fetched" -ne 1 ]; then
      tail -n 20 "$dir/fetch.log" >&2
      log "apt-get source $pkg ${want} failed (log: $dir/fetch.log)"
      exit 1
    fi
    local dsc
    dsc="$(ls "$dir"/dl/*.dsc | head -n 1)"
    local version
    version="$(sed -n 's/^Version: //p' "$dsc")"
    version="${version#*:}"
    if ! version_matches "$version" "$want"; then
      log "$pkg: Debian offers $version, the recipe expects $want"
      exit 1
    fi
    (cd "$dir" && dpkg-source --no-check -x "$dsc" tree >>"$dir/fetch.log" 2>&1) || {
      tail -n 20 "$dir/fetch.log" >&2
      log "dpkg-source -x $dsc failed (log: $dir/fetch.log)"
      exit 1
    }
    echo "$version" >"$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# Whether Debian version $1 (no epoch) is $2 itself or one of its Debian revisions.
version_matches() {
  case "$1" in "$2" | "$2"[.+~-]*) return 0 ;; esac
  return 1
}

# The stamp every library must carry: a digest of its version, its recipe and the stamps of
# the libraries it links against (libs is in build order, so those are known by then).
declare -A stamp_of=()
lib_digest() {
  local lib="$1" dep f
  {
    echo "${src_pkg[$lib]} ${src_ver[$lib]}"
    for dep in ${lib_deps[$lib]}; do echo "$dep ${stamp_of[$dep]}"; done
    declare -f "build_$lib"
    for f in "${recipe_helpers[@]}"; do declare -f "$f"; done
  } | sha256sum | cut -c1-40
}

# Builds every library whose stamp does not match, in order. A failure prints the end of that
# library's log and exits 1.
build_libs() {
  local lib stamp_want src scratch
  local log_dir="$prefix/logs"
  mkdir -p "$prefix" "$log_dir"
  for lib in "${libs[@]}"; do
    stamp_want="$(lib_digest "$lib")"
    stamp_of[$lib]="$stamp_want"
    if [ -f "$prefix/.stamp-$lib" ] && [ "$(cat "$prefix/.stamp-$lib")" = "$stamp_want" ]; then
      continue
    fi
    # The users of a library built again carry a stale stamp from now on: their digests
    # cover this one's, so they are rebuilt after it even if this run is interrupted.
    rm -f "$prefix/.complete" "$prefix/.stamp-$lib"
    src="$(fetch_source "$lib")"
    scratch="$cache_root/scratch/$lib"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    log "building $lib ${src_ver[$lib]} (log: $log_dir/$lib.log)"
    local t0=$SECONDS
    # Not in a condition, so that -e holds inside the recipe.
    local rc=0
    set +e
    (
      set -e
      cd "$scratch"
      "build_$lib" "$src"
    ) >"$log_dir/$lib.log" 2>&1
    rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
      tail -n 30 "$log_dir/$lib.log" >&2
      log "building $lib failed; the whole log is $log_dir/$lib.log"
      exit 1
    fi
    log "built $lib in $((SECONDS - t0)) s"
    rm -rf "$scratch"
    echo "$stamp_want" >"$prefix/.stamp-$lib"
  done
}
