#!/usr/bin/env bash
# Minimal Debian roots of this machine's own release, as a new user's machine
# would be: made with debootstrap from the archive that this machine's apt
# already uses, entered with chroot. Sourced by check-deb.sh and .ci/run;
# everything here but sprintova_debian_archive needs root.
set -euo pipefail

# The archive this machine installs from: the first deb entry of its apt
# sources (one-line or deb822 form, in the order apt reads them) whose path
# is /debian. Prints nothing when there is none.
#   sprintova_debian_archive [APT_CONFIG_DIR]     (/etc/apt by default)
sprintova_debian_archive() {
  local etc=${1:-/etc/apt} files=() file
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for file in "$etc"/sources.list.d/*; do
    case $file in *.list | *.sources) [ -f "$file" ] && files+=("$file") ;; esac
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function archive(uri) { return uri ~ /^[a-z][a-z0-9+.-]*:\/\/[^\/]+\/debian\/?$/ }
    function found(uri) { sub(/\/$/, "", uri); print uri; done = 1; exit }
    # deb822: a stanza ends at a blank line or the end of its file.
    function stanza_end(   n, i, uri) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) !~ /^[ \t]*no[ \t]*$/) {
        n = split(uris, uri, /[ \t]+/)
        for (i = 1; i <= n; i++) if (archive(uri[i])) found(uri[i])
      }
      types = uris = enabled = field = ""
    }
    FNR == 1 && deb822 { stanza_end() }
    FNR == 1 { deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { stanza_end(); next }
    deb822 && /^[ \t]/ { if (field == "types") types = types " " $0
                         if (field == "uris") uris = uris " " $0
                         next }
    deb822 {
      field = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      if (field == "types") types = value
      if (field == "uris") uris = value
      if (field == "enabled") enabled = value
      next
    }
    $1 == "deb" {
      i = 2
      if ($i ~ /^\[/) while ($i !~ /\]$/ && i < NF) i++
      if ($i ~ /^\[/ || $i ~ /\]$/) i++
      if (archive($i)) found($i)
    }
    END { if (!done && deb822) stanza_end() }
  ' "${files[@]}"
}

# This machine's release: the codename in /etc/os-release (bookworm, ...).
sprintova_debian_suite() {
  (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# debootstrap, installed when missing; fails when it cannot be.
sprintova_have_debootstrap() {
  command -v debootstrap >/dev/null && return 0
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
}

# Makes a minimal root in DIR (which must not exist or be empty):
#   sprintova_make_root DIR ARCHIVE SUITE
sprintova_make_root() {
  local dir=$1 archive=$2 suite=$3 include=()
  sprintova_have_debootstrap
  case $archive in https:*) include=(--include=ca-certificates) ;; esac
  # A root's / is readable by all (mktemp makes folders for its owner only):
  # apt downloads as its own user.
  mkdir -p "$dir"
  chmod 0755 "$dir"
  debootstrap --variant=minbase "${include[@]}" "$suite" "$dir" "$archive" >/dev/null
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
}

# Runs a command in a root, with a clean environment (CI passed on):
#   sprintova_in_root DIR COMMAND...
sprintova_in_root() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root ${CI:+CI="$CI"} "$@"
}

# The mount points under DIR, DIR itself included, deepest first.
sprintova_mounts_under() {
  awk -v dir="$(realpath -m "$1")" '$2 == dir || index($2, dir "/") == 1 { print $2 }' \
    /proc/mounts | sort -r
}

# What the tests need of a running system inside a root: its own /proc, its
# own pseudo-terminals (tmux) and shared memory. The device nodes are the
# root's own, made by debootstrap: nothing of this machine's /dev is shared.
sprintova_mount_system() {
  local dir=$1
  mount -t proc proc "$dir/proc"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$dir/dev/pts"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm"
}

# Unmounts everything under DIR. Processes still running inside it (a
# tmux server a failed test left behind) are ended first, or their files
# would keep the mounts busy. Fails when a mount stays.
sprintova_unmount_all() {
  local dir mount pid signal
  dir=$(realpath -m "$1")
  for signal in TERM KILL; do
    for pid in $(sprintova_processes_in "$dir"); do kill -s "$signal" "$pid" 2>/dev/null || true; done
    [ -z "$(sprintova_processes_in "$dir")" ] && break
    sleep 1
  done
  for mount in $(sprintova_mounts_under "$dir"); do
    umount "$mount" || true
  done
  if [ -n "$(sprintova_mounts_under "$dir")" ]; then
    echo "still mounted under $dir:" $(sprintova_mounts_under "$dir") >&2
    return 1
  fi
}

# The processes whose root directory is DIR or inside it.
sprintova_processes_in() {
  local dir=$1 link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [ "$pid" = "$$" ] && continue
    case $(readlink "$link" 2>/dev/null) in "$dir" | "$dir"/*) echo "$pid" ;; esac
  done
}

# Removes DIR, a root or a folder holding roots, unless anything is still
# mounted inside it: a recursive removal would go through the mounts.
sprintova_remove_root() {
  local dir=$1
  [ -e "$dir" ] || return 0
  if [ -n "$(sprintova_mounts_under "$dir")" ]; then
    echo "not removing $dir: still mounted:" $(sprintova_mounts_under "$dir") >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}
