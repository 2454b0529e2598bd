#!/usr/bin/env python3
"""Checks that src/ writes files and starts processes only through the few places that note them.

    python3 tools/check_writers.py [SRC_FOLDER]
    python3 tools/check_writers.py --self-test

An interrupted run removes the hidden files it was writing and ends the processes it started
(core/interruption.h), which it can do only for what was noted. So every file is written through
core/output.h (Output, FileSet) or core/hidden_files.h, and every process is started through
platform::start_child; the system calls themselves live in core/platform_posix.cc and
core/platform_windows.cc, the only files that may ask which system they are built for. Prints
every line that breaks the rule and exits with 1; exits with 0 when there is none.

--self-test runs the check on small folders made for it: one that keeps the rule, and one line
for each way around it, each of which must be found.
"""

import pathlib
import re
import sys
import tempfile

PLATFORM = {'core/platform_posix.cc', 'core/platform_windows.cc'}

# (what the line does, the pattern, the files where it is allowed)
RULES = [
    ('starts a process',
     re.compile(r'\b(v?fork|posix_spawnp?|exec[lv]p?e?|CreateProcess[AW]?|popen|_popen|_wpopen|'
                r'ShellExecute(Ex)?[AW]?|_w?spawn[lv]p?e?|system)\s*\('),
     PLATFORM),
    ('notes a child process',
     re.compile(r'\b(ChildToEnd|ChildStart)\b'),
     PLATFORM | {'core/interruption.h', 'core/interruption.cc', 'core/platform.h'}),
    ('writes a file',
     re.compile(r'\b(std::)?(basic_)?w?o?fstream\b(?!>)|\b_?w?fopen\s*\([^;]*,\s*L?"(?!rb?")|'
                r'\bfreopen\s*\(|\bCreateFile[AW]?\s*\(|\bcreat\s*\(|'
                r'\bopen\s*\([^;]*O_(CREAT|WRONLY|RDWR|TRUNC|APPEND)'),
     PLATFORM | {'core/output.cc', 'core/hidden_files.cc'}),
    ('makes or moves a file or folder',
     re.compile(r'\b(create_directory|create_directories|create_hard_link|create_symlink|'
                r'create_directory_symlink|copy_file|copy_symlink|resize_file|_?w?mkdir|'
                r'CreateDirectory[AW]?|MoveFile(Ex)?[AW]?|CopyFile[AW]?)\s*\(|'
                r'\b(std::)?rename\s*\(|\b(fs|filesystem)::(copy|rename)\s*\('),
     # core/folder_swap.cc builds a folder's new set as a hidden sibling and exchanges the two;
     # a stop leaves that sibling, which the next swap of the same folder removes first.
     PLATFORM | {'core/output.cc', 'core/hidden_files.cc', 'core/file_set.cc',
                 'core/folder_swap.cc'}),
    ('asks which system it is built for',
     re.compile(r'\b(_WIN32|_WIN64|__linux__|__GLIBC__|__APPLE__|__unix__|__MINGW\w*|_MSC_VER)\b|'
                r'#\s*include\s*<(unistd|windows|fcntl|signal|poll|io|direct|sched|malloc|'
                r'spawn|sys/\w+)\.h>|#\s*include\s*<csignal>'),
     PLATFORM),
]

COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def without_comments(text):
    # Comments become blanks of the same lines, so the line numbers stay.
    return COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text)


def faults_in(src):
    faults = []
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cc'):
            continue
        rel = path.relative_to(src).as_posix()
        text = without_comments(path.read_text(encoding='latin-1'))
        for number, line in enumerate(text.split('\n'), 1):
            for what, pattern, allowed in RULES:
                if rel not in allowed and pattern.search(line):
                    faults.append(f'{path}:{number}: {what} outside the places that note it: '
                                  f'{line.strip()}')
    return faults


GOOD = '''#include "core/output.h"
#include <fstream>
// fork() and std::ofstream in a comment are no call.
void f() {
  std::ifstream in("a");
  std::FILE* f = std::fopen("a", "rb");
  korvel::Output out = korvel::Output::file("b");
}
'''

BAD_LINES = [
    'std::ofstream out("a");',
    'std::FILE* f = std::fopen(name.c_str(), "wb");',
    'int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0666);',
    'const pid_t pid = fork();',
    'execvp(args[0], args.data());',
    'posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ);',
    'CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);',
    'std::system("gnuplot x.gnu");',
    'fs::create_directory(p, ec);',
    'std::rename(a.c_str(), b.c_str());',
    'fs::copy_file(a, b, ec);',
    'korvel::ChildToEnd note(pid, korvel::ChildToEnd::Kind::group);',
    '#ifdef _WIN32',
    '#include <unistd.h>',
]


def self_test():
    failed = []
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder) / 'src'
        (src / 'plots').mkdir(parents=True)
        (src / 'core').mkdir()
        (src / 'plots' / 'good.cc').write_text(GOOD)
        (src / 'core' / 'platform_posix.cc').write_text('\n'.join(BAD_LINES) + '\n')
        if faults_in(src):
            failed.append('a folder that keeps the rule is refused: ' + '; '.join(faults_in(src)))
        for k, line in enumerate(BAD_LINES):
            bad = src / 'plots' / f'bad{k}.cc'
            bad.write_text(GOOD + line + '\n')
            found = faults_in(src)
            if len(found) != 1 or f'bad{k}.cc:{GOOD.count(chr(10)) + 1}:' not in found[0]:
                failed.append(f'not found as the one fault: {line} ({found})')
            bad.unlink()
    for f in failed:
        print(f)
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ['--self-test']:
        return self_test()
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'src')
    faults = faults_in(src)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
