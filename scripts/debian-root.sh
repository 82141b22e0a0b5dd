#!/usr/bin/env bash
# Minimal Debian roots of this machine's own release, as a new user's machine
# would be: made with debootstrap from the archive that this machine's apt
# already uses, entered with chroot. Sourced by check-deb.sh and .ci/run;
# everything here but sprintova_debian_archive needs root.
set -euo pipefail

# The archive this machine installs from: of the deb sources that apt
# reads, in its order, the first whose path is /debian. apt itself lists
# them, so that every form of its sources is read as apt reads it. Prints
# nothing when there is none.
sprintova_debian_archive() {
  { apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Created-By: Packages' \
      2>/dev/null || true; } |
    awk '!found && /^[a-z][a-z0-9+.-]*:\/\/[^\/]+\/debian\/?$/ { sub(/\/$/, ""); print; found = 1 }'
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
