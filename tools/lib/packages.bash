# Shared by the install scripts (sourced, not run): Debian packages installed when missing, and
# one build at a time per dependency cache.

# Installs those of the packages "$@" that are not installed yet; does nothing (and runs no
# apt-get update) when all are. $1 names the caller in its messages. As root it runs apt-get
# itself, otherwise through sudo; with neither it names the exact command to run as root and
# fails. apt-get waits up to ten minutes for another apt or dpkg run to let go of dpkg's lock.
install_missing_packages() {
  local who="$1" p
  shift
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$who: missing packages; as root run: apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "$who: installing ${missing[*]}" >&2
  local wait_lock=(-o DPkg::Lock::Timeout=600)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${wait_lock[@]}" update -q >&2
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${wait_lock[@]}" install -y -q \
    --no-install-recommends "${missing[@]}" >&2
}

# Holds an exclusive lock on the cache folder $2 (made if missing) on file descriptor 9 until the
# script exits, so two builds started at once do not share a scratch folder. $1 names the caller,
# $3 what it builds; while another build holds the lock it says so once and waits.
lock_cache() {
  local who="$1" dir="$2" what="$3"
  mkdir -p "$dir"
  exec 9>"$dir/.lock"
  if ! flock -n 9; then
    echo "$who: waiting for another build of $what in $dir" >&2
    flock 9
  fi
}
