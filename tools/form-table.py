#!/usr/bin/env python3
"""Turns a stored form (a Qt Designer .ui file) into the table of controls that the component
layer builds the form from, for every widgetset alike, at build time:
    form-table.py FORM.ui OUTPUT_DIR [ControlKind.h]
writes OUTPUT_DIR/<Name>Form.h and <Name>Form.cpp (Name from the file's name), declaring
    const vorsilan::TFormDescription <Class>Form;   the table
    struct <Class>Controls;                         the typed set of the form's controls
    struct <Class>Items;                            the stored item lists, when there are any
(Class from the file's <class>). The form class derives from <Class>Controls, made from the form
(TForm::Bind on each control's Slot), and uses its controls by their names as members, as a
class does uic's Ui:: class: a control the form file no longer has, or has of a class that lacks
what the program uses of it, does not compile where the program uses it. The table gives each control's kind, and names other
controls (a label's buddy, the tab order) by their places in it, so that the program looks no
name up. <Class>Items holds each item list as a constant, so that the program can check its own
tables against the form's at build time (the dialog's frame rates).

The kinds of control, each class a form file may name and how a stored form makes it, come from
the component layer's own table of them, src/ui/ControlKind.h (by default the one in the source
tree this tool is in).

Whatever the table has no place for stops the build with a message naming the file and the
element, so that the form file never holds what the program would drop.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

NAMESPACE = 'vorsilan::'

# The properties that every control takes from its table entry (TForm's ApplyCommon), and the
# form itself, the top-level widget.
CAPTIONS = ('windowTitle', 'text', 'title')
COMMON = {'geometry', 'font', 'align', 'anchors', 'accessibleName', 'accessibleDescription',
          *CAPTIONS}
FORM_PROPERTIES = {'geometry', 'font', *CAPTIONS}
# The component layer's kinds, read from its one table of them: the class of each and how a
# stored form makes it (the form itself, from an entry, or by its parent, which no form file
# names). A kind added there is known here, with the properties FIELDS gives its class.
KINDS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'src', 'ui',
                            'ControlKind.h')
# The macro that holds the kinds' rows, each KIND(Name, Class, .Member = value, ...) on one line
# or wrapped over several.
KINDS_MACRO = re.compile(r'#define VORSILAN_CONTROL_KINDS\(KIND\)((?:[^\n]*\\\n)*[^\n]*)')
KIND_ROW = re.compile(r'KIND\((\w+),\s*(\w+),((?:\s*\.\w+\s*=\s*[\w:]+\s*,)*'
                      r'\s*\.\w+\s*=\s*[\w:]+\s*)\)')
KIND_MEMBER = re.compile(r'\.(\w+)\s*=\s*([\w:]+)')
CLASSES = {}  # class -> the properties it takes
KIND_OF = {}  # class -> its kind
# The element that holds each property's value.
VALUE_ELEMENT = {
    'geometry': 'rect', 'font': 'font', 'align': 'string', 'anchors': 'string',
    'accessibleName': 'string', 'accessibleDescription': 'string', 'frameShape': 'enum',
    'frameShadow': 'enum', 'buddy': 'cstring', 'items': 'stringlist', 'columns': 'number',
    'itemIndex': 'number', 'glyph': 'string', 'modalResult': 'number', 'default': 'bool',
    'cancel': 'bool',
    **{caption: 'string' for caption in CAPTIONS},
}
ALIGNS = ('alNone', 'alTop', 'alBottom', 'alLeft', 'alRight', 'alClient')
ANCHORS = ('akLeft', 'akTop', 'akRight', 'akBottom')
# Whether each frame shape gives a panel its bevel.
SHAPES = {'QFrame::NoFrame': False, 'QFrame::Panel': True, 'QFrame::StyledPanel': True}
SHADOWS = ('QFrame::Plain', 'QFrame::Raised', 'QFrame::Sunken')
# Sections of a form file that hold nothing for the table; connections and resources must be
# empty, since the program neither connects signals nor loads Designer resources.
IGNORED_SECTIONS = ('layoutdefault',)
EMPTY_SECTIONS = ('resources', 'connections')
IDENTIFIER = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')


class FormError(Exception):
    pass


def describe(element):
    """An element as the message names it: <widget name="pnTop">, <tabstop>."""
    name = element.get('name')
    return '<%s name="%s">' % (element.tag, name) if name is not None else '<%s>' % element.tag


class Reader:
    def __init__(self, path):
        self.path = path
        self.controls = []
        self.tab_order = []
        self.form_class = None
        self.custom = {}  # class -> (header, container)

    def fail(self, where, message):
        raise FormError('%s: %s: %s' % (self.path, ': '.join(describe(e) for e in where),
                                        message))

    def read(self):
        try:
            root = ET.parse(self.path).getroot()
        except ET.ParseError as error:
            line, column = error.position
            raise FormError('%s:%d:%d: not a well-formed form file: %s'
                            % (self.path, line, column, error.msg.split(':')[0]))
        except OSError as error:
            raise FormError('%s: %s' % (self.path, error.strerror))
        if root.tag != 'ui':
            self.fail([root], 'a form file has <ui> at the top')
        top = None
        for child in root:
            if child.tag == 'class':
                self.form_class = (child.text or '').strip()
                if not IDENTIFIER.fullmatch(self.form_class):
                    self.fail([child], 'no C++ class name: "%s"' % self.form_class)
            elif child.tag == 'widget':
                if top is not None:
                    self.fail([child], 'a second top-level widget; a form has one')
                top = child
            elif child.tag == 'customwidgets':
                self.read_custom_widgets(child)
            elif child.tag == 'tabstops':
                for stop in child:
                    if stop.tag != 'tabstop' or len(stop):
                        self.fail([child, stop], 'a tab stop list holds <tabstop> names')
                    self.tab_order.append(((stop.text or '').strip(), [child, stop]))
            elif child.tag in EMPTY_SECTIONS:
                if len(child) or (child.text or '').strip():
                    self.fail([child], 'the table has no place for its content')
            elif child.tag not in IGNORED_SECTIONS:
                self.fail([child], 'the table has no place for this element')
        if top is None:
            self.fail([root], 'no widget')
        self.read_widget(top, -1, [])
        if self.form_class is None:
            self.form_class = self.controls[0]['name']
        self.check_references()

    def read_custom_widgets(self, section):
        for widget in section:
            where = [section, widget]
            if widget.tag != 'customwidget':
                self.fail(where, 'a custom widget list holds <customwidget> entries')
            name = (widget.findtext('class') or '').strip()
            header = (widget.findtext('header') or '').strip()
            if not name or not header:
                self.fail(where, 'a custom widget has a <class> and a <header>')
            self.custom[name] = (header, (widget.findtext('container') or '0').strip() == '1')

    def read_widget(self, widget, parent, where):
        where = where + [widget]
        full_class = widget.get('class', '')
        name = widget.get('name', '')
        if not IDENTIFIER.fullmatch(name):
            self.fail(where, 'a control name is a C++ name: "%s"' % name)
        if any(control['name'] == name for control in self.controls):
            self.fail(where, 'a second control of that name')
        short = full_class[len(NAMESPACE):] if full_class.startswith(NAMESPACE) else None
        if short not in CLASSES:
            self.fail(where, 'no control class %s; the table has %s' % (
                full_class, ', '.join(NAMESPACE + c for c in CLASSES)))
        if (short == 'TForm') != (parent == -1):
            self.fail(where, 'the top-level widget, and only it, is a %sTForm' % NAMESPACE)
        if full_class not in self.custom:
            self.fail(where, 'class %s is not among the <customwidgets>, so Designer cannot show'
                      ' it and no header declares it' % full_class)
        control = {'class': short, 'full_class': full_class, 'name': name, 'parent': parent,
                   'where': where, 'properties': {}}
        index = len(self.controls)
        self.controls.append(control)
        for child in widget:
            if child.tag == 'property':
                self.read_property(control, child, where + [child])
            elif child.tag == 'widget':
                if not self.custom[full_class][1]:
                    self.fail(where + [child], '%s holds no controls (not a <container> among the'
                              ' <customwidgets>)' % full_class)
                self.read_widget(child, index, where)
            else:
                self.fail(where + [child], 'the table has no place for this element')

    def read_property(self, control, prop, where):
        name = prop.get('name', '')
        if name not in VALUE_ELEMENT:
            self.fail(where, 'no place in the table for property %s' % name)
        if name not in CLASSES[control['class']]:
            self.fail(where, 'no place in the table for property %s of a %s'
                      % (name, control['class']))
        key = 'caption' if name in CAPTIONS else name
        if key in control['properties']:
            self.fail(where, 'a second %s for this control' % (
                'caption' if key == 'caption' else 'property ' + name))
        values = list(prop)
        expected = VALUE_ELEMENT[name]
        if len(values) != 1 or values[0].tag != expected:
            self.fail(where, 'the value is one <%s>' % expected)
        value = values[0]
        where = where + [value]
        if expected in ('string', 'cstring', 'enum'):
            self.no_children(value, where)
            parsed = value.text or ''
        elif expected == 'number':
            self.no_children(value, where)
            parsed = self.number(value.text, where)
        elif expected == 'bool':
            self.no_children(value, where)
            parsed = self.boolean(value.text, where)
        elif expected == 'stringlist':
            parsed = []
            for item in value:
                if item.tag != 'string':
                    self.fail(where + [item], 'a string list holds <string> items')
                self.no_children(item, where + [item])
                parsed.append(item.text or '')
        elif expected == 'rect':
            parsed = self.fields(value, ('x', 'y', 'width', 'height'), where)
            parsed = {k: self.number(v.text, where + [v]) for k, v in parsed.items()}
        else:  # font
            parsed = self.fields(value, ('family', 'pointsize'), where)
            for field in parsed.values():
                self.no_children(field, where + [field])
            parsed = {'family': parsed['family'].text or '',
                      'pointsize': self.number(parsed['pointsize'].text,
                                               where + [parsed['pointsize']])}
        control['properties'][key] = (parsed, where)

    def no_children(self, value, where):
        if len(value):
            self.fail(where + [value[0]], 'the table has no place for this element')

    def fields(self, value, names, where):
        found = {}
        for field in value:
            if field.tag not in names or field.tag in found:
                self.fail(where + [field], 'a <%s> holds %s, once each'
                          % (value.tag, ', '.join('<%s>' % n for n in names)))
            found[field.tag] = field
        missing = [n for n in names if n not in found]
        if missing:
            self.fail(where, 'no %s' % ', '.join('<%s>' % n for n in missing))
        return found

    def boolean(self, text, where):
        text = (text or '').strip()
        if text not in ('true', 'false'):
            self.fail(where, 'not true or false: "%s"' % text)
        return text == 'true'

    def number(self, text, where):
        text = (text or '').strip()
        if not re.fullmatch(r'-?[0-9]+', text):
            self.fail(where, 'not a whole number: "%s"' % text)
        return int(text)

    def index_of(self, name):
        """The place in the table of the control of that name."""
        return next(i for i, control in enumerate(self.controls) if control['name'] == name)

    def check_references(self):
        names = {control['name'] for control in self.controls[1:]}
        for control in self.controls:
            buddy = control['properties'].get('buddy')
            if buddy and buddy[0] not in names - {control['name']}:
                self.fail(buddy[1], 'no other control of the form is named "%s"' % buddy[0])
        seen = set()
        for name, where in self.tab_order:
            if name not in names:
                self.fail(where, 'no control of the form is named "%s"' % name)
            if name in seen:
                self.fail(where, 'a second tab stop for %s' % name)
            seen.add(name)


def cxx_string(text):
    """A C++ string literal of UTF-8 text."""
    out = []
    for c in text:
        if c in '\\"':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif c == '\t':
            out.append('\\t')
        elif ord(c) < 0x20 or ord(c) == 0x7f:
            out.append('\\%03o' % ord(c))
        else:
            out.append(c)
    return '"%s"' % ''.join(out)


def emit_bounds(reader, index, control, p, arrays):
    return '{%(x)d, %(y)d, %(width)d, %(height)d}' % p.get(
        'geometry', {'x': 0, 'y': 0, 'width': 0, 'height': 0})


def emit_align(reader, index, control, p, arrays):
    align = p.get('align', 'alNone')
    if align not in ALIGNS:
        reader.fail(control['properties']['align'][1], 'no alignment %s; the table has %s'
                    % (align, ', '.join(ALIGNS)))
    return 'vorsilan::TAlign::%s' % align


def emit_anchors(reader, index, control, p, arrays):
    anchors = []
    text = p.get('anchors', 'akLeft,akTop')
    for kind in text.split(',') if text.strip() else []:  # empty: anchored nowhere
        kind = kind.strip()
        if kind not in ANCHORS:
            reader.fail(control['properties']['anchors'][1], 'no anchor "%s"; the table has %s'
                        % (kind, ', '.join(ANCHORS)))
        anchors.append('vorsilan::' + kind)
    return ' | '.join(anchors) or '0'


def emit_bevel(reader, index, control, p, arrays):
    shape, shadow = p.get('frameShape'), p.get('frameShadow')
    if shape is not None and shape not in SHAPES:
        reader.fail(control['properties']['frameShape'][1], 'no bevel for %s; the table has %s'
                    % (shape, ', '.join(SHAPES)))
    if shadow is not None and shadow not in SHADOWS:
        reader.fail(control['properties']['frameShadow'][1], 'no bevel for %s; the table has %s'
                    % (shadow, ', '.join(SHADOWS)))
    bevel = 'bvNone'
    if shape is not None and SHAPES[shape]:
        bevel = 'bvRaised' if shadow == 'QFrame::Raised' else 'bvLowered'
    return 'vorsilan::TBevelCut::%s' % bevel


def emit_items(reader, index, control, p, arrays):
    if not p.get('items'):
        return '{}'
    return '%sItems::%s' % (reader.form_class, control['name'])


def string_of(prop, default=''):
    return lambda reader, index, control, p, arrays: cxx_string(p.get(prop, default))


def number_of(prop, default):
    return lambda reader, index, control, p, arrays: '%d' % p.get(prop, default)


def bool_of(prop):
    return lambda reader, index, control, p, arrays: 'true' if p.get(prop, False) else 'false'


# Every member of TControlDescription, in its order, with the properties of the form file it is
# made from, how it is written, and the classes whose entries take those properties (None: every
# class made from an entry): the one table of what the generator emits. The table it
# writes fills every member (a static_assert there counts them), so a member added to the
# structure and not here fails to build, and a property the generator knows that no member
# here takes stops it (check_fields).
FIELDS = [
    ('Kind', (), lambda r, i, c, p, a: 'vorsilan::TControlKind::%s' % KIND_OF[c['class']], None),
    ('Name', (), lambda r, i, c, p, a: cxx_string(c['name']), None),
    ('Parent', (), lambda r, i, c, p, a: '%d' % c['parent'], None),
    ('Bounds', ('geometry',), emit_bounds, None),
    ('Caption', CAPTIONS, string_of('caption'), None),
    ('Align', ('align',), emit_align, None),
    ('Anchors', ('anchors',), emit_anchors, None),
    ('FontName', ('font',), lambda r, i, c, p, a: cxx_string(p.get('font', {}).get('family', '')),
     None),
    ('FontSize', ('font',), lambda r, i, c, p, a: '%d' % p.get('font', {}).get('pointsize', 0),
     None),
    ('BevelOuter', ('frameShape', 'frameShadow'), emit_bevel, ('TPanel',)),
    ('Items', ('items',), emit_items, ('TRadioGroup',)),
    ('Columns', ('columns',), number_of('columns', 1), ('TRadioGroup',)),
    ('ItemIndex', ('itemIndex',), number_of('itemIndex', -1), ('TRadioGroup',)),
    ('Glyph', ('glyph',), string_of('glyph'), ('TBitBtn',)),
    ('ModalResult', ('modalResult',), number_of('modalResult', 0), ('TBitBtn',)),
    ('Default', ('default',), bool_of('default'), ('TBitBtn',)),
    ('Cancel', ('cancel',), bool_of('cancel'), ('TBitBtn',)),
    ('FocusControl', ('buddy',),
     lambda r, i, c, p, a: '%d' % (r.index_of(p['buddy']) if p.get('buddy') else -1),
     ('TLabel',)),
    ('AccessibleName', ('accessibleName',), string_of('accessibleName'), None),
    ('AccessibleDescription', ('accessibleDescription',), string_of('accessibleDescription'),
     None),
]


def kind_rows(path):
    """The kinds' rows of ControlKind.h in their order: each kind's name, class and the members
    its row names (at least how a stored form makes it), as {member: value}. Stops when it reads
    fewer rows than the macro names kinds."""
    try:
        with open(path, encoding='utf-8') as header:
            text = header.read()
    except OSError as error:
        raise FormError('%s: %s' % (path, error.strerror))
    macro = KINDS_MACRO.search(text)
    if not macro:
        raise FormError('%s: no kinds of control' % path)
    body = re.sub(r'/\*.*?\*/', ' ', macro.group(1).replace('\\\n', ' '))
    named = len(re.findall(r'\bKIND\(', body))
    rows = []
    for kind, cls, given in KIND_ROW.findall(body):
        members = dict(KIND_MEMBER.findall(given))
        if members.get('MadeFrom', '').startswith('TMadeFrom::'):
            rows.append((kind, cls, members))
    if not rows or len(rows) < named:
        raise FormError('%s: read %d rows of %d kinds of control' % (path, len(rows), named))
    return rows


def read_kinds(path):
    """The classes a form file may name, with their properties, from the kinds' table."""
    for kind, cls, members in kind_rows(path):
        made = members['MadeFrom'][len('TMadeFrom::'):]
        KIND_OF[cls] = kind
        if made == 'StoredForm':
            CLASSES[cls] = set(FORM_PROPERTIES)
        elif made == 'Entry':
            CLASSES[cls] = COMMON | {prop for _, props, _, only in FIELDS
                                     if only and cls in only for prop in props}
    unknown = sorted({cls for _, _, _, only in FIELDS for cls in only or ()} - set(CLASSES))
    if unknown:
        raise FormError('%s: no kind of class %s, whose properties form-table.py knows'
                        % (path, ', '.join(unknown)))


def check_fields():
    """Stops when a property the generator knows goes into no member, or a member is named twice."""
    taken = {prop for _, props, _, _ in FIELDS for prop in props}
    unused = sorted(set(VALUE_ELEMENT) - taken)
    if unused:
        raise FormError('form-table.py: no member of the table takes %s' % ', '.join(unused))
    names = [name for name, _, _, _ in FIELDS]
    if len(set(names)) != len(names):
        raise FormError('form-table.py: a member is written twice')


def row(reader, index, control, arrays):
    """One control as a designated initializer of every member, in the order of
    TControlDescription's members."""
    p = {key: value for key, (value, _) in control['properties'].items()}
    fields = ['.%s = %s' % (name, emit(reader, index, control, p, arrays))
              for name, _, emit, _ in FIELDS]
    return '    {%s},\n' % ', '.join(fields)


def generate(reader, form_file, base):
    notice = ('// Generated from %s by form-table.py at build time; edit the form file instead.\n'
              % form_file)
    cls = reader.form_class
    controls = list(enumerate(reader.controls[1:], start=1))
    listed = [c for c in reader.controls if c['properties'].get('items', ([],))[0]]
    includes = {'ui/Form.h', 'ui/FormDescription.h'}
    includes.update(reader.custom[c['full_class']][0] for c in reader.controls[1:])
    h = notice + '#pragma once\n\n'
    if listed:
        h += '#include <string_view>\n\n'
    h += ''.join('#include "%s"\n' % header for header in sorted(includes))
    h += '\n// The stored form of %s.\nextern const vorsilan::TFormDescription %sForm;\n' % (cls,
                                                                                          cls)
    if listed:
        h += ('\n// The item lists of its controls, as stored, for checks at build time.\n'
              'struct %sItems {\n' % cls)
        h += ''.join('    static constexpr std::string_view %s[] = {%s};\n'
                     % (c['name'], ', '.join(cxx_string(item)
                                             for item in c['properties']['items'][0]))
                     for c in listed)
        h += '};\n'
    h += ('\n// Its controls, each as its class, made from a form built from %sForm: %s derives'
          ' from\n// this set and uses them by name, so that a control the form file no longer'
          ' has, or has of\n// a class that lacks what is used of it, does not compile where it'
          ' is used.\nstruct %sControls {\n' % (cls, cls, cls))
    h += '    // Each control by its form, its place in the table and its class (TForm::Bind).\n'
    h += '    struct Slot {\n'
    for index, control in controls:
        h += '        static constexpr vorsilan::TControlSlot<%s> %s{&%sForm, %d};\n' % (
            control['full_class'], control['name'], cls, index)
    h += '    };\n\n'
    h += '    explicit %sControls(const vorsilan::TForm* %s)\n' % (cls,
                                                              'form' if controls else '/*form*/')
    h += ''.join('        %s %s(form->Bind(Slot::%s))\n'
                 % (':' if i == 0 else ',', control['name'], control['name'])
                 for i, (_, control) in enumerate(controls))
    h += '    {}\n\n' if controls else '    {}\n'
    h += ''.join('    %s* const %s;\n' % (control['full_class'], control['name'])
                 for _, control in controls)
    h += '};\n'

    arrays = []
    rows = [row(reader, i, control, arrays) for i, control in enumerate(reader.controls)]
    cpp = notice + '#include "%sForm.h"\n\n#include <string_view>\n\nnamespace {\n\n' % base
    cpp += ''.join(arrays)
    cpp += 'constexpr vorsilan::TControlDescription kControls[] = {\n%s};\n' % ''.join(rows)
    cpp += ('static_assert(vorsilan::MemberCount<vorsilan::TControlDescription>() == %d,\n'
            '              "form-table.py writes every member of TControlDescription");\n'
            % len(FIELDS))
    if reader.tab_order:
        cpp += 'constexpr int kTabOrder[] = {%s};\n' % ', '.join(
            str(reader.index_of(name)) for name, _ in reader.tab_order)
    else:
        cpp += 'constexpr std::span<const int> kTabOrder;\n'
    cpp += ('\n}  // namespace\n\nconst vorsilan::TFormDescription %sForm{kControls, kTabOrder};\n'
            % cls)
    return h, cpp


def write_if_changed(path, text):
    """Written only when different, so that an unchanged form rebuilds nothing."""
    try:
        with open(path, encoding='utf-8', newline='') as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8', newline='') as out:
        out.write(text)


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit('usage: form-table.py FORM.ui OUTPUT_DIR [ControlKind.h]')
    form, output = argv[1], argv[2]
    kinds = argv[3] if len(argv) == 4 else KINDS_HEADER
    reader = Reader(form)
    try:
        check_fields()
        read_kinds(kinds)
        reader.read()
        base = os.path.splitext(os.path.basename(form))[0]
        h, cpp = generate(reader, os.path.basename(form), base)
    except FormError as error:
        sys.exit(str(error))
    os.makedirs(output, exist_ok=True)
    write_if_changed(os.path.join(output, base + 'Form.h'), h)
    write_if_changed(os.path.join(output, base + 'Form.cpp'), cpp)


if __name__ == '__main__':
    main(sys.argv)
