# Minimal Debian 12 roots, made fresh for checks that must not see what this
# machine has installed. Source it, then:
#
#   fresh_root_make DIR      a bare minbase root in DIR, with /proc, /dev,
#                            /dev/pts, /dev/shm and a tmpfs /tmp mounted
#   fresh_root_run DIR CMD.. runs CMD as root inside it, with a clean environment
#   fresh_root_remove DIR    stops what still runs in it, unmounts, deletes
#   fresh_root_remove_all    the same for every root made here (an EXIT trap)
#
# Needs root. The bare root comes from mmdebstrap once and is kept as a tarball
# in the cache folder with the downloaded .deb files (never a root with
# anything installed); every root starts from that tarball.

fresh_root_cache=${DRENCHWICK_FRESH_ROOT_CACHE:-/var/tmp/drenchwick-fresh-root}
fresh_root_mirror=${DRENCHWICK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
fresh_root_security=${DRENCHWICK_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
fresh_roots=()
fresh_root_node_ca=""

fresh_root_tarball() {
  local tarball=$fresh_root_cache/minbase-bookworm.tar
  if [ ! -s "$tarball" ]; then
    mkdir -p "$fresh_root_cache"
    echo "making a bare Debian 12 root with mmdebstrap (kept in $fresh_root_cache)" >&2
    mmdebstrap --quiet --variant=minbase --mode=root --format=tar bookworm "$tarball.part" \
      "deb $fresh_root_mirror bookworm main" \
      "deb $fresh_root_mirror bookworm-updates main" \
      "deb $fresh_root_security bookworm-security main" >&2 || return 1
    mv "$tarball.part" "$tarball"
  fi
  echo "$tarball"
}

fresh_root_make() {
  local root=$1 tarball
  tarball=$(fresh_root_tarball) || return 1
  mkdir -p "$root"
  fresh_roots+=("$root")
  tar -xf "$tarball" -C "$root" || return 1
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The network this machine reaches the registries through may show
  # certificates of its own authorities: the root trusts what this machine
  # trusts locally. ca-certificates takes them in when it is installed, and
  # Node.js (npm) is pointed at the resulting bundle.
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fresh_root_node_ca=/etc/ssl/certs/ca-certificates.crt
  fi
  # The downloaded packages are kept for the next root; apt-get keeps what it
  # downloads unless told otherwise.
  mkdir -p "$fresh_root_cache/archives/partial" "$root/var/cache/apt/archives"
  mount --bind "$fresh_root_cache/archives" "$root/var/cache/apt/archives" &&
    mount -t proc proc "$root/proc" &&
    mount --bind /dev "$root/dev" &&
    mount --make-private "$root/dev" &&
    mount --bind /dev/pts "$root/dev/pts" &&
    mount -t tmpfs tmpfs "$root/dev/shm" &&
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
}

fresh_root_run() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${fresh_root_node_ca:+NODE_EXTRA_CA_CERTS=$fresh_root_node_ca} "$@"
}

# The mounts below DIR, deepest first.
fresh_root_mounts() {
  awk -v root="$(realpath "$1")" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
    sort -r
}

fresh_root_remove() {
  local root=$1 pid tries mount
  [ -d "$root" ] || return 0
  root=$(realpath "$root")
  # Whatever still runs inside (an X server, a game) holds the mounts.
  for tries in 1 2 3 4 5; do
    local left=0
    for pid in /proc/[0-9]*; do
      if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then
        kill -KILL "${pid#/proc/}" 2>/dev/null
        left=1
      fi
    done
    [ "$left" -eq 0 ] && break
    sleep 1
  done
  for tries in 1 2 3; do
    while read -r mount; do
      umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null
    done < <(fresh_root_mounts "$root")
    [ -z "$(fresh_root_mounts "$root")" ] && break
    sleep 1
  done
  if [ -n "$(fresh_root_mounts "$root")" ]; then
    echo "fresh root: $root still has mounts; it is left in place, not deleted" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

fresh_root_remove_all() {
  local root
  for root in "${fresh_roots[@]}"; do fresh_root_remove "$root"; done
}
