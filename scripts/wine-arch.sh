# Sourced by the Wine scripts: which Wine a program or a prefix needs.

# wine_pe_arch FILE: win32 for a 32-bit (i386) PE program, win64 for an x86-64 one; fails for
# anything else (a missing file, a command name such as regedit).
wine_pe_arch() {
  [ -f "$1" ] || return 1
  local header machine
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$header" ] || return 1
  [ "$(od -An -c -j"$header" -N4 "$1" 2>/dev/null | tr -d ' ')" = 'PE\0\0' ] || return 1
  machine=$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')
  case $machine in
    014c) echo win32 ;;
    8664) echo win64 ;;
    *) return 1 ;;
  esac
}

# wine_prefix_arch PREFIX: win32 or win64 for a prefix that exists, nothing otherwise.
wine_prefix_arch() {
  sed -n 's/^#arch=\(win32\|win64\)$/\1/p' "$1/system.reg" 2>/dev/null | head -n 1 || true
}

# wine_loader ARCH: the loader for that kind of program. The wineserver is the same program
# for both (Debian's /usr/lib/wine/wineserver runs wineserver64 when it is there).
wine_loader() { if [ "$1" = win32 ]; then echo /usr/lib/wine/wine; else echo /usr/lib/wine/wine64; fi; }
wine_server() { if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64; else echo /usr/lib/wine/wineserver32; fi; }

# wine_runs ARCH: whether this machine can run that kind of program. The 32-bit loader is a
# 32-bit Linux program, and a kernel without 32-bit emulation (booted with ia32_emulation=off,
# or a virtual machine that offers none) refuses it with "Exec format error".
wine_runs() { "$(wine_loader "$1")" --version >/dev/null 2>&1; }

# wine_32bit_cpu: how this machine runs 32-bit x86 Linux programs, the 32-bit loader among
# them: "native" (the kernel runs them), "emulated" (the kernel refuses them and a binfmt_misc
# handler hands them to a CPU emulator, qemu-i386; scripts/setup.sh registers it where needed)
# or "none". A 32-bit program asks for the machine's name: the kernel answers x86_64, the
# emulator i686 (setarch keeps a 32-bit personality from making the kernel answer i686 too).
wine_32bit_cpu() {
  local machine
  machine=$(setarch x86_64 /lib/ld-linux.so.2 --list-diagnostics 2>/dev/null |
            sed -n 's/^uname\.machine="\(.*\)"$/\1/p') || true
  case $machine in
    x86_64) echo native ;;
    '') echo none ;;
    *) echo emulated ;;
  esac
}

# wine_cannot_run_why ARCH: one line on why wine_runs failed.
wine_cannot_run_why() {
  local loader kernel
  loader=$(wine_loader "$1")
  kernel=$(dmesg 2>/dev/null | grep -m 1 -o '32-bit emulation disabled.*' || true)
  if [ ! -x "$loader" ]; then
    echo "$loader is not installed (scripts/setup.sh installs it)"
  else
    echo "this kernel does not execute $loader${kernel:+ (its log: \"$kernel\")}"
  fi
}

# window_arch [--win64]: the build scripts/run.sh opens on this machine: win32, the shipped one,
# where the kernel runs 32-bit code itself; win64 where it does not (under a CPU emulator the
# window would not run as on a user's machine) or when --win64 asks for it.
window_arch() {
  if [ "${1:-}" != --win64 ] && [ "$(wine_32bit_cpu)" = native ]; then echo win32; else echo win64; fi
}
