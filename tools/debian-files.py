#!/usr/bin/env python3
"""Writes the two files a Debian package keeps in /usr/share/doc/<package>/ from the files the
tree keeps them in, at build time:
    debian-files.py changelog CHANGELOG.md PACKAGE "NAME <ADDRESS>" OUTPUT
        the Debian changelog of a native package: one entry for each released version of
        CHANGELOG.md (Keep a Changelog form), newest first, dated at midnight UTC of its release
        date, each heading a line and each item a "*" item, as plain text;
    debian-files.py copyright LICENSE NAME "NAME <ADDRESS>" OUTPUT
        the machine-readable copyright file: every file under the MIT licence (Debian's name
        for it is Expat), its notice and text taken from LICENSE.

The output depends on nothing but the input files and the arguments, so two builds give the same
bytes. A CHANGELOG.md without a released version, or a LICENSE that is not the MIT licence, stops
the build with a message.
"""
import datetime
import re
import sys

RELEASE = re.compile(r'^## \[(?P<version>[^\]]+)\] - (?P<date>\d{4}-\d{2}-\d{2})$')


def fail(message):
    sys.exit(f'debian-files.py: {message}')


def plain(text):
    """Markdown inline markup as plain text: links become their text, code loses its quotes."""
    text = re.sub(r'\[([^\]]*)\]\([^)]*\)', r'\1', text)
    return text.replace('`', '')


def changelog(source, package, maintainer):
    entries = []
    for line in open(source, encoding='utf-8').read().splitlines():
        if line.startswith('## '):
            match = RELEASE.match(line)
            # An unreleased section has no date and no entry.
            entries.append({'version': match['version'], 'date': match['date'], 'lines': []}
                           if match else None)
        elif entries and entries[-1] is not None and line.strip():
            entry = entries[-1]
            if line.startswith('### '):
                entry['lines'].append('  ' + plain(line[4:]) + ':')
            elif line.startswith('- '):
                entry['lines'].append('  * ' + plain(line[2:]))
            elif line.startswith('  '):
                entry['lines'].append('    ' + plain(line.strip()))
            else:
                fail(f'{source}: a line of the {entry["version"]} entry that is neither a '
                     f'heading nor an item: {line!r}')
    entries = [entry for entry in entries if entry]
    if not entries:
        fail(f'{source} has no released version ("## [X.Y.Z] - YYYY-MM-DD")')
    out = []
    for entry in entries:
        date = datetime.datetime.strptime(entry['date'], '%Y-%m-%d')
        stamp = date.strftime('%a, %d %b %Y 00:00:00 +0000')
        out.append(f'{package} ({entry["version"]}) unstable; urgency=medium\n\n')
        out.append('\n'.join(entry['lines']) + '\n\n')
        out.append(f' -- {maintainer}  {stamp}\n\n')
    return ''.join(out).rstrip('\n') + '\n'


def copyright(source, name, contact):
    lines = open(source, encoding='utf-8').read().splitlines()
    if not lines or lines[0] != 'MIT License':
        fail(f'{source} is not the MIT licence')
    notices = [line[len('Copyright (c) '):] for line in lines if line.startswith('Copyright (c) ')]
    if not notices:
        fail(f'{source} has no copyright notice')
    start = next(i for i, line in enumerate(lines) if line.startswith('Permission is hereby'))
    text = '\n'.join(' ' + line if line else ' .' for line in lines[start:])
    return (f'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
            f'Upstream-Name: {name}\n'
            f'Upstream-Contact: {contact}\n'
            f'\n'
            f'Files: *\n'
            f'Copyright: {notices[0]}\n' + ''.join(f'           {n}\n' for n in notices[1:]) +
            f'License: Expat\n'
            f'{text}\n')


def main(argv):
    if len(argv) != 6 or argv[1] not in ('changelog', 'copyright'):
        fail('usage: debian-files.py changelog|copyright SOURCE NAME CONTACT OUTPUT')
    kind, source, name, contact, output = argv[1:]
    text = changelog(source, name, contact) if kind == 'changelog' else copyright(source, name,
                                                                                  contact)
    with open(output, 'w', encoding='utf-8', newline='\n') as file:
        file.write(text)


if __name__ == '__main__':
    main(sys.argv)
