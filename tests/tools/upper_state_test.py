#!/usr/bin/env python3
"""Every call out of a function that uses 256-bit registers clears their upper halves first.

The library is built for the baseline processor, so most of its vector code is SSE in the
legacy encoding, and that code runs far slower while any register's upper half holds data
(a third slower for a whole 24-bit decode on the build machine). The compiler clears them
before an ordinary call but not always before a tail call into a function built for another
processor, so this reads the machine code of each program given and fails on any jump or
call that leaves a function whose last vector instruction before it used a 256-bit register.

    upper_state_test.py PROGRAM...
"""
import re
import subprocess
import sys

BRANCH = re.compile(r'(jmp|call)\s+[0-9a-f]+ <(.*)>$')


def dirty_exits(program):
    listing = subprocess.run(['objdump', '-d', '--no-show-raw-insn', '-C', program],
                             capture_output=True, text=True, check=True).stdout
    found = set()
    for body in re.split(r'\n(?=[0-9a-f]+ <)', listing):
        head = re.match(r'[0-9a-f]+ <(.*)>:', body)
        if not head or '%ymm' not in body:
            continue
        name = head.group(1)
        code = [line.split('\t')[-1].strip() for line in body.split('\n')[1:] if '\t' in line]
        for at, instruction in enumerate(code):
            branch = BRANCH.match(instruction)
            # A target with an offset is a jump within a function, not a call out of it.
            if not branch or branch.group(2) == name or re.search(r'\+0x[0-9a-f]+$', branch.group(2)):
                continue
            for earlier in reversed(code[:at]):
                if 'vzeroupper' in earlier:
                    break
                if '%ymm' in earlier:
                    found.add(f'{name} {branch.group(1)}s {branch.group(2)}')
                    break
    return found


def main():
    failures = 0
    for program in sys.argv[1:]:
        for exit_ in sorted(dirty_exits(program)):
            print(f'FAIL: {program}: {exit_} with the upper halves set')
            failures += 1
    print(f'{failures} calls out of 256-bit code with the upper halves set')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
