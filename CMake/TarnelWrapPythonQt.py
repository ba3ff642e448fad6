#!/usr/bin/python3.11
"""Writes the source of the Python module that makes the Qt classes of one
library reachable from the application's Python bridge.

Usage: TarnelWrapPythonQt.py [--classes <file>] <module name> <output .cxx> <header>...

Every class of the headers that has the Q_OBJECT macro and is declared at
file level becomes an attribute of the module (and so, once imported, of the
tarnel package): objects of it that the application hands out arrive in
Python as that class, and a class with a public constructor taking its
parent (a widget for widgets, an object for other classes) can be created
from Python, with or without a parent. The static methods a class lists in
its Q_CLASSINFO("StaticMethods", ...) are called on the class itself
(Class.method(...)); the bridge reads that from the meta-object.

With --classes, the names of these classes are also written to <file>, one a
line: the index that lets the application import the module when one of its
classes is first asked for rather than at start-up.
"""
import os
import re
import sys

CLASS = re.compile(r"\bclass\s+(?:[A-Z][A-Z0-9_]*_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?:\s*[^;{]*\{")


def code_only(text):
    """The text with comments, string and character literals blanked out
    (lengths kept, so that positions stay valid)."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else " " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def qobject_classes(path):
    """The Q_OBJECT classes declared at file level in a header."""
    with open(path, encoding="utf-8", errors="replace") as stream:
        text = code_only(stream.read())
    names = []
    for match in CLASS.finditer(text):
        start = match.end() - 1
        # Only classes at file level (not nested, not in a namespace).
        before = text[:match.start()]
        if before.count("{") != before.count("}"):
            continue
        # Not a template.
        if re.search(r"template\s*<[^;{}]*>\s*$", before):
            continue
        depth = 0
        body_end = len(text)
        for k in range(start, len(text)):
            if text[k] == "{":
                depth += 1
            elif text[k] == "}":
                depth -= 1
                if depth == 0:
                    body_end = k
                    break
        body = text[start + 1:body_end]
        # Q_OBJECT of this class, not of a nested one.
        level = 0
        own = []
        for ch in body:
            if ch == "{":
                if level == 0:
                    own.append(";")
                level += 1
            elif ch == "}":
                level -= 1
            elif level == 0:
                own.append(ch)
        own = "".join(own)
        if re.search(r"\bQ_OBJECT\b", own):
            names.append(match.group(1))
    return names


PROLOGUE = """// Written by the build (TarnelWrapPythonQt.py): the Qt classes of one library
// for the application's Python bridge.
#include "PythonQtPythonInclude.h"

#include <PythonQt.h>

#include <QByteArray>
#include <QObject>
#include <QWidget>

#include <type_traits>

"""

BODY = """
namespace
{
typedef QObject* (*Creator)(QObject* parent);

template <typename T>
QObject* create(QObject* parent)
{
  if constexpr (std::is_base_of<QWidget, T>::value)
  {
    if (parent && !parent->isWidgetType())
    {
      return nullptr;
    }
    return new T(static_cast<QWidget*>(parent));
  }
  else
  {
    return new T(parent);
  }
}

/// The creator of a class whose public constructor takes its parent (a
/// pointer that converts to bool only does not count), else null.
template <typename T>
constexpr Creator creatorOf()
{
  typedef typename std::conditional<std::is_base_of<QWidget, T>::value, QWidget*, QObject*>::type Parent;
  if constexpr (!std::is_abstract<T>::value && std::is_constructible<T, Parent>::value &&
                !std::is_constructible<T, int*>::value)
  {
    return &create<T>;
  }
  else
  {
    return nullptr;
  }
}

struct Entry
{
  const QMetaObject* MetaObject;
  Creator MakeObject;
};

PyModuleDef Definition = { PyModuleDef_HEAD_INIT, "%(module)s",
  "The Qt classes of %(library)s, for the application's Python bridge.", -1, nullptr, nullptr, nullptr, nullptr,
  nullptr };
} // namespace

PyMODINIT_FUNC PyInit_%(module)s()
{
  PythonQt* bridge = PythonQt::self();
  if (!bridge)
  {
    PyErr_SetString(PyExc_ImportError, "%(module)s: Qt classes reach Python only in the running application");
    return nullptr;
  }
  static const Entry entries[] = {
%(entries)s
    { nullptr, nullptr } };
  PyObject* module = PyModule_Create(&Definition);
  if (!module)
  {
    return nullptr;
  }
  for (const Entry* entry = entries; entry->MetaObject; ++entry)
  {
    if (!bridge->registerClass(entry->MetaObject, module, entry->MakeObject))
    {
      Py_DECREF(module);
      PyErr_Format(PyExc_ImportError, "%(module)s: the class %%s could not be made", entry->MetaObject->className());
      return nullptr;
    }
  }
  return module;
}
"""


def write_if_changed(path, text):
    """Writes text to path unless the file holds it already (an unchanged file
    keeps its time, so that nothing depending on it is made again)."""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    with open(path + ".tmp", "w", encoding="utf-8") as stream:
        stream.write(text)
    os.replace(path + ".tmp", path)


def main(argv):
    classes_file = None
    if argv[:1] == ["--classes"]:
        if len(argv) < 2:
            sys.stderr.write(__doc__)
            return 2
        classes_file = argv[1]
        argv = argv[2:]
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    module, output, headers = argv[0], argv[1], argv[2:]
    library = module[: -len("PythonQt")] if module.endswith("PythonQt") else module
    includes = []
    classes = []
    for header in headers:
        found = qobject_classes(header)
        if not found:
            continue
        includes.append('#include "%s"' % os.path.basename(header))
        classes.extend(found)
    entries = "\n".join("    { &%s::staticMetaObject, creatorOf<%s>() }," % (name, name) for name in classes)
    text = PROLOGUE + "\n".join(includes) + "\n" + BODY % {"module": module, "library": library, "entries": entries}
    # Rewritten only when it changes, so that an unchanged library is not
    # compiled again.
    write_if_changed(output, text)
    if classes_file:
        write_if_changed(classes_file, "".join(name + "\n" for name in classes))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
