#!/usr/bin/env bash
# deb_src_entry CODENAME FILE...: prints a deb822 "deb-src" stanza copied from the first
# Debian "deb" entry for CODENAME found in the given apt source files (deb822 .sources or
# one-line .list). Only the type changes: URIs, Suites, Components and Signed-By are the
# machine's own, so the entry works behind whatever mirror the machine uses. Returns 1 and
# prints nothing when no such entry exists.

deb_src_entry() {
  local codename=$1
  shift
  local file
  for file in "$@"; do
    [ -r "$file" ] || continue
    case "$file" in
      *.sources) _deb822_entry "$codename" "$file" && return 0 ;;
      *) _one_line_entry "$codename" "$file" && return 0 ;;
    esac
  done
  return 1
}

# A deb822 file: stanzas separated by blank lines; comments start with '#'.
_deb822_entry() {
  awk -v want="$1" '
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && (" " suites " ") ~ (" " want " ") && uris != "") {
        print "Types: deb-src"
        print "URIs: " uris
        print "Suites: " suites
        print "Components: " comps
        if (signed != "") print "Signed-By: " signed
        found = 1
        exit
      }
      types = uris = suites = comps = signed = enabled = ""
    }
    function value(line) { sub(/^[^:]*:[ \t]*/, "", line); sub(/[ \t]+$/, "", line); gsub(/[ \t]+/, " ", line); return line }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    tolower($0) ~ /^types:/ { types = value($0); next }
    tolower($0) ~ /^uris:/ { uris = value($0); next }
    tolower($0) ~ /^suites:/ { suites = value($0); next }
    tolower($0) ~ /^components:/ { comps = value($0); next }
    tolower($0) ~ /^signed-by:/ { signed = value($0); next }
    tolower($0) ~ /^enabled:/ { enabled = tolower(value($0)); next }
    END { if (!found) flush(); exit found ? 0 : 1 }
  ' "$2"
}

# A one-line file: "deb [options] URI SUITE COMPONENT...". Lines for the same URI and
# components whose suites differ are merged, as a deb822 stanza would hold them.
_one_line_entry() {
  awk -v want="$1" '
    /^[ \t]*deb[ \t]/ {
      line = $0
      sub(/#.*/, "", line)
      n = split(line, f, /[ \t]+/)
      i = 2
      signed = ""
      if (f[i] ~ /^\[/) {
        opts = ""
        while (i <= n) { opts = opts " " f[i]; if (f[i] ~ /\]$/) { i++; break } i++ }
        if (match(opts, /signed-by=[^] \t]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
      }
      uri = f[i]; suite = f[i + 1]; comps = ""
      for (j = i + 2; j <= n; j++) if (f[j] != "") comps = comps (comps == "" ? "" : " ") f[j]
      if (uri == "" || suite == "") next
      entries[++count] = uri SUBSEP comps SUBSEP signed
      suites[count] = suite
    }
    END {
      for (k = 1; k <= count; k++) {
        if (suites[k] != want) continue
        split(entries[k], e, SUBSEP)
        all = suites[k]
        for (m = 1; m <= count; m++)
          if (m != k && entries[m] == entries[k] && index(suites[m], want "-") == 1 && suites[m] !~ /security/)
            all = all " " suites[m]
        print "Types: deb-src"
        print "URIs: " e[1]
        print "Suites: " all
        print "Components: " e[2]
        if (e[3] != "") print "Signed-By: " e[3]
        exit 0
      }
      exit 1
    }
  ' "$2"
}
