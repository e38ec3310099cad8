# shellcheck shell=bash
# What ./run and ./test share: installing packages and building. Everything here prints to standard error.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages SECTION... installs the packages of those sections of Packages.txt that are missing.
install_packages() {
  local wanted missing sudo=()
  wanted=$(awk -v chosen=" $* " '/^\[/ { on = index(chosen, " " substr($1, 2, length($1) - 2) " "); next }
                                 on && /^[a-z0-9]/ { print $1 }' "$root/Packages.txt" | sort -u)
  if ! command -v apt-get >/dev/null; then
    [[ -d $root/build ]] || echo "There is no apt here. Install the equivalents of:" $wanted >&2
    return
  fi
  missing=$(comm -23 <(echo "$wanted") <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' $wanted 2>/dev/null |
                                         awk '$1 == "installed" { print $2 }' | sort -u))
  [[ -n $missing ]] || return 0
  echo "Installing" $missing >&2
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq >&2 </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >&2 </dev/null
}

# build_folder PRESET prints where CMakePresets.json puts that preset's build.
build_folder() {
  if [[ $1 == default ]]; then echo "$root/build"; else echo "$root/build-$1"; fi
}

# build PRESET TARGET [CMAKE OPTION...] configures when needed and builds. It is silent when nothing has changed.
build() {
  local preset=$1 target=$2 folder
  shift 2
  folder=$(build_folder "$preset")
  mkdir -p "$folder"
  (
    flock 9
    if [[ ! -f $folder/build.ninja ]] || (($# > 0)); then
      cmake -S "$root" --preset "$preset" --log-level=WARNING "$@"
    fi
    cmake --build "$folder" --target "$target" | sed -u '/^ninja: no work to do/d; /Re-checking globbed directories/d'
  ) >&2 </dev/null 9>"$folder/.lock"
}
