#!/usr/bin/env python3
"""Makes the libraries of the Visual C++ ABI build (see README.md beside this file).

  make-sysroot.py --out DIR --stl STL [--llvm BIN] [--wine-dlls DIR] [--wine-include DIR]

Into DIR/lib: an import library for each Windows and runtime DLL the build links, made
from the export table of Wine's DLL of that name (exports outside code sections marked
DATA); msvcrt.lib, the per-module runtime of runtime/ with the imports of ucrtbase.dll,
vcruntime140.dll and vcruntime140_1.dll; msvcprt.lib, the objects of Microsoft's
standard library (STL, its stl/src folder) that Visual C++ links statically, with the
imports of msvcp140*.dll; oldnames.lib and uuid.lib. DIR/bin/clang-cl is the compiler.
Nothing is done when DIR holds a build of the same inputs; a failure says what failed
and exits non-zero, leaving no half-made libraries behind it.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The DLLs whose import libraries the build needs: CMake's default libraries for
# Visual C++ and those the project links.
WINDOWS_DLLS = ["kernel32", "user32", "gdi32", "winspool.drv", "shell32", "ole32", "oleaut32",
                "comdlg32", "advapi32", "shlwapi", "version", "ws2_32", "psapi", "dbghelp",
                "ntdll", "bcrypt", "secur32", "rpcrt4", "userenv"]
UCRT_DLLS = ["ucrtbase", "vcruntime140", "vcruntime140_1"]
STL_DLLS = ["msvcp140", "msvcp140_1", "msvcp140_2", "msvcp140_atomic_wait"]

# The standard library's objects Visual C++ links statically into every module.
STL_STATIC = ["asan_noop", "charconv", "filesystem", "format", "locale0_implib", "nothrow",
              "print", "sharedmutex", "syserror_import_lib", "xcharconv_ryu_tables",
              "xcharconv_tables_double", "xcharconv_tables_float", "xonce2"]
# Also built here, and their names left out of msvcp140's import library: Wine 8's
# msvcp140.dll implements the mutexes and condition variables for the layout of older
# headers, and mixed with these headers a timed wait never wakes.
STL_THREADS = ["mutex", "cond", "cthread", "xnotify", "xtime"]

# The per-module runtime: one object per file, NewDelete.cpp once per allocation function.
RUNTIME = ["Sections", "DllEntry", "DefaultDllMain", "MainEntry", "WmainEntry",
           "SecurityCookie", "Probes", "TypeInfo", "Tls", "ThreadSafeStatics"]
NEW_DELETE = ["NEW_SCALAR", "NEW_SCALAR_NOTHROW", "NEW_ARRAY", "NEW_ARRAY_NOTHROW",
              "DELETE_SCALAR", "DELETE_SCALAR_SIZE", "DELETE_SCALAR_NOTHROW", "DELETE_ARRAY",
              "DELETE_ARRAY_SIZE", "DELETE_ARRAY_NOTHROW", "NEW_SCALAR_ALIGN",
              "NEW_SCALAR_ALIGN_NOTHROW", "NEW_ARRAY_ALIGN", "NEW_ARRAY_ALIGN_NOTHROW",
              "DELETE_SCALAR_ALIGN", "DELETE_SCALAR_SIZE_ALIGN", "DELETE_SCALAR_ALIGN_NOTHROW",
              "DELETE_ARRAY_ALIGN", "DELETE_ARRAY_SIZE_ALIGN", "DELETE_ARRAY_ALIGN_NOTHROW"]

# POSIX names of the C runtime that Visual C++'s oldnames.lib maps to the runtime's own.
OLDNAMES = ["access", "chdir", "chmod", "close", "creat", "dup", "dup2", "eof", "fdopen",
            "fileno", "getcwd", "getpid", "isatty", "lseek", "mkdir", "open", "read", "rmdir",
            "setmode", "strdup", "stricmp", "strnicmp", "umask", "unlink", "wcsdup", "write",
            "putenv", "tzset", "wcsicmp", "wcsnicmp"]


class Failure(Exception):
    pass


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, **kwargs)
    if result.returncode != 0:
        raise Failure("failed (exit %d): %s\n%s" % (result.returncode, " ".join(command),
                                                    result.stdout))
    return result.stdout


def exports_of(readobj, dll):
    """The (name, is_data) exports of dll: data when its address is in no code section."""
    sections = []
    text = run([readobj, "--sections", dll])
    for block in re.findall(r"Section \{(.*?)\n  \}", text, re.S):
        address = int(re.search(r"VirtualAddress: (0x[0-9A-Fa-f]+)", block).group(1), 16)
        size = int(re.search(r"VirtualSize: (0x[0-9A-Fa-f]+)", block).group(1), 16)
        code = "IMAGE_SCN_MEM_EXECUTE" in block
        sections.append((address, address + size, code))
    exports = []
    text = run([readobj, "--coff-exports", dll])
    for block in re.findall(r"Export \{(.*?)\}", text, re.S):
        name = re.search(r"Name: (\S*)", block)
        if name is None or name.group(1) == "":
            continue  # by ordinal only
        rva = re.search(r"RVA: (0x[0-9A-Fa-f]+)", block)
        if rva is None:  # forwarded to another DLL: a function there
            exports.append((name.group(1), False))
            continue
        at = int(rva.group(1), 16)
        code = any(low <= at < high and is_code for low, high, is_code in sections)
        exports.append((name.group(1), not code))
    if not exports:
        raise Failure("no exports read from " + dll)
    return exports


def import_library(tools, wine_dlls, name, out_dir, leave_out=()):
    """name.lib from Wine's name.dll (or, for a name with an extension, that file)."""
    file_name = name if "." in name else name + ".dll"
    name = name.split(".")[0]
    dll = os.path.join(wine_dlls, file_name)
    if not os.path.isfile(dll):
        raise Failure("Wine's %s is not in %s (Debian package wine64)" % (file_name, wine_dlls))
    lines = ["LIBRARY %s" % file_name, "EXPORTS"]
    for symbol, data in exports_of(tools["readobj"], dll):
        if symbol in leave_out:
            continue
        lines.append("  %s%s" % (symbol, " DATA" if data else ""))
    definition = os.path.join(out_dir, "def", name + ".def")
    with open(definition, "w") as f:
        f.write("\n".join(lines) + "\n")
    library = os.path.join(out_dir, "lib", name + ".lib")
    run([tools["lib"], "/nologo", "/machine:x64", "/def:" + definition, "/out:" + library])
    return library


def compile_flags(args, out_dir):
    shim = os.path.join(HERE, "include")
    return [os.path.join(out_dir, "bin", "clang-cl"), "--target=x86_64-pc-windows-msvc",
            "-fms-compatibility-version=19.44", "/nologo", "/X",
            "/imsvc" + shim, "/imsvc" + os.path.join(args.stl, "inc"),
            "/imsvc" + os.path.join(args.wine_include, "msvcrt"),
            "/imsvc" + os.path.join(args.wine_include, "windows"),
            "-DWINE_UNICODE_NATIVE", "-D_USE_STD_VECTOR_ALGORITHMS=0", "/MD", "/EHsc",
            "/std:c++latest", "/O2", "/Zl", "/GS-", "/c", "-Wno-everything"]


def compile_one(flags, source, obj, extra=()):
    # Sources after --, so that no path is read as an option.
    run(flags + list(extra) + ["/Fo" + obj, "--", source])
    return obj


def defined_symbols(tools, objects):
    names = set()
    text = run([tools["nm"], "--defined-only", "--extern-only", "--format=just-symbols"] +
               objects)
    for line in text.splitlines():
        line = line.strip()
        if line and not line.endswith(":"):
            names.add(line)
    return names


def inputs_digest(args):
    digest = hashlib.sha256()
    for folder in ("include", "runtime"):
        for root, _, files in sorted(os.walk(os.path.join(HERE, folder))):
            for name in sorted(files):
                with open(os.path.join(root, name), "rb") as f:
                    digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.abspath(__file__), "rb") as f:
        digest.update(f.read())
    origin = os.path.join(args.stl, "..", "ORIGIN.md")
    if os.path.isfile(origin):
        with open(origin, "rb") as f:
            digest.update(f.read())
    digest.update(os.path.abspath(args.stl).encode())
    digest.update(os.path.abspath(args.wine_dlls).encode())
    return digest.hexdigest()


def build(args):
    stl_src = os.path.join(args.stl, "src")
    if not os.path.isfile(os.path.join(args.stl, "inc", "yvals_core.h")):
        raise Failure("no Microsoft standard library in %s (its stl/inc/yvals_core.h)" % args.stl)
    tools = {name: os.path.join(args.llvm, tool) for name, tool in
             (("clang", "clang"), ("lib", "llvm-lib"), ("readobj", "llvm-readobj"),
              ("nm", "llvm-nm"))}
    for name, path in tools.items():
        if not os.access(path, os.X_OK):
            raise Failure("%s is missing (Debian packages clang-19, llvm-19)" % path)

    out = args.out
    stamp = os.path.join(out, "sysroot.stamp")
    digest = inputs_digest(args)
    if os.path.isfile(stamp) and open(stamp).read().strip() == digest:
        return
    # Built aside and moved in place last, so that a failed run leaves no partial sysroot.
    work = out + ".new"
    shutil.rmtree(work, ignore_errors=True)
    for folder in ("bin", "lib", "def", "obj/runtime", "obj/stl"):
        os.makedirs(os.path.join(work, folder))
    # clang is clang-cl when called by that name (Debian's clang-19 has no such link).
    os.symlink(tools["clang"], os.path.join(work, "bin", "clang-cl"))

    flags = compile_flags(args, work)
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name in RUNTIME:
            jobs.append(("runtime", pool.submit(
                compile_one, flags, os.path.join(HERE, "runtime", name + ".cpp"),
                os.path.join(work, "obj", "runtime", name + ".obj"))))
        for name in NEW_DELETE:
            jobs.append(("runtime", pool.submit(
                compile_one, flags, os.path.join(HERE, "runtime", "NewDelete.cpp"),
                os.path.join(work, "obj", "runtime", "NewDelete_%s.obj" % name.lower()),
                ["-DQOR_" + name])))
        for name in STL_STATIC + STL_THREADS:
            stl_flags = ["/D_CRTBLD"]
            if name == "xonce2":
                stl_flags += ["/D_VCRT_ALLOW_INTERNALS", "/D_ENFORCE_ONLY_CORE_HEADERS"]
            jobs.append(("stl-threads" if name in STL_THREADS else "stl", pool.submit(
                compile_one, flags, os.path.join(stl_src, name + ".cpp"),
                os.path.join(work, "obj", "stl", name + ".obj"), stl_flags)))
        failures = []
        objects = {"runtime": [], "stl": [], "stl-threads": []}
        for kind, job in jobs:
            try:
                objects[kind].append(job.result())
            except Failure as failure:
                failures.append(str(failure))
        if failures:
            raise Failure("\n".join(failures))

    lib_dir = os.path.join(work, "lib")
    for name in WINDOWS_DLLS:
        import_library(tools, args.wine_dlls, name, work)
    ucrt = [import_library(tools, args.wine_dlls, name, work) for name in UCRT_DLLS]
    threads = defined_symbols(tools, objects["stl-threads"])
    stl_imports = [import_library(tools, args.wine_dlls, name, work, leave_out=threads)
                   for name in STL_DLLS]
    run([tools["lib"], "/nologo", "/machine:x64", "/out:" + os.path.join(lib_dir, "msvcrt.lib")]
        + objects["runtime"] + ucrt)
    run([tools["lib"], "/nologo", "/machine:x64", "/out:" + os.path.join(lib_dir, "msvcprt.lib")]
        + objects["stl"] + objects["stl-threads"] + stl_imports)
    # oldnames.lib: the POSIX names as imports of the runtime's own functions.
    ucrt_names = {symbol for symbol, _ in exports_of(tools["readobj"],
                                                      os.path.join(args.wine_dlls,
                                                                   "ucrtbase.dll"))}
    lines = ["LIBRARY ucrtbase.dll", "EXPORTS"]
    lines += ["  %s=_%s" % (name, name) for name in OLDNAMES if "_" + name in ucrt_names]
    definition = os.path.join(work, "def", "oldnames.def")
    with open(definition, "w") as f:
        f.write("\n".join(lines) + "\n")
    run([tools["lib"], "/nologo", "/machine:x64", "/def:" + definition,
         "/out:" + os.path.join(lib_dir, "oldnames.lib")])
    uuid = os.path.join(args.wine_dlls, "libuuid.a")
    if not os.path.isfile(uuid):
        raise Failure("Wine's libuuid.a is not in %s (Debian package libwine-dev)" % args.wine_dlls)
    shutil.copyfile(uuid, os.path.join(lib_dir, "uuid.lib"))

    with open(os.path.join(work, "sysroot.stamp"), "w") as f:
        f.write(digest + "\n")
    shutil.rmtree(out, ignore_errors=True)
    os.rename(work, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--stl", required=True, help="the stl folder of Microsoft's STL")
    parser.add_argument("--llvm", default="/usr/lib/llvm-19/bin")
    parser.add_argument("--wine-dlls", default="/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")
    parser.add_argument("--wine-include", default="/usr/include/wine/wine")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    try:
        build(args)
    except Failure as failure:
        print("make-sysroot: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
