"""What `gpasm -p<part> -s` reports about a part: sizes, ID, configuration and EEPROM addresses,
and every configuration directive with its options.

For a part gpasm knows but has no configuration entries for (it then reports nothing), the same
facts come from gputils' own header and linker script of the part: the configuration options the
header defines and the memories the script lays out."""

import re
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

GPUTILS_SHARE = Path("/usr/share/gputils")
NO_CONFIG_DB = "has no entries in the config db"


@dataclass
class Directive:
    name: str
    options: list  # (option name, value), in the order gpasm lists them

    @property
    def mask(self):
        # gpasm gives no per-directive mask; the options' values together cover it because one
        # option of every directive (the erased state) has all of the directive's bits set.
        m = 0
        for _, v in self.options:
            m |= v
        return m


@dataclass
class ConfigCell:
    address: int
    mask: int
    default: int
    directives: list = field(default_factory=list)


@dataclass
class PartInfo:
    name: str
    core: str  # PIC12, PIC14, PIC16E
    program_words: int
    idlocs: tuple
    config_cells: list
    eeprom: tuple  # (first, last) or None


class UnknownPart(Exception):
    pass


_NUM = r"(0x[0-9A-Fa-f]+)"


def parse(part, text):
    names = re.findall(r"^Names\s*:\s*(.*)$", text, re.M)
    wanted = "pic" + part.lower()
    if len(names) != 1 or wanted not in [n.strip() for n in names[0].split(",")]:
        raise UnknownPart(part)
    core = re.search(r"^Class\s*:\s*(\S+)", text, re.M).group(1)
    m = re.search(r"^Program Size\s*:\s*(\d+)\s+(words|bytes)", text, re.M)
    size = int(m.group(1))
    words = size // 2 if m.group(2) == "bytes" else size
    m = re.search(r"^Idlocs Range\s*:\s*" + _NUM + r"\s*-\s*" + _NUM, text, re.M)
    idlocs = (int(m.group(1), 16), int(m.group(2), 16)) if m else None
    m = re.search(r"^EEPROM Range\s*:\s*" + _NUM + r"\s*-\s*" + _NUM, text, re.M)
    eeprom = (int(m.group(1), 16), int(m.group(2), 16)) if m else None
    cells = []
    for line in text.splitlines():
        m = re.match(r"^\s*Config Word\s*:\s*address = " + _NUM + r", mask = " + _NUM +
                     r", default = " + _NUM, line)
        if m:
            cells.append(ConfigCell(int(m.group(1), 16), int(m.group(2), 16), int(m.group(3), 16)))
            continue
        m = re.match(r"^\s*Directive:\s*(\S+)", line)
        if m:
            cells[-1].directives.append(Directive(m.group(1), []))
            continue
        m = re.match(r"^\s*Option:\s*(\S+)\s*=\s*" + _NUM, line)
        if m:
            cells[-1].directives[-1].options.append((m.group(1), int(m.group(2), 16)))
    return PartInfo(part, core, words, idlocs, cells, eeprom)


_HEADER_VALUE = re.compile(r"^\s*(_\w+)\s+EQU\s+H'([0-9A-Fa-f]+)'", re.M)


def _header_option(name):
    """(setting, option) of a header option name: _CP_ON -> (CP, ON); _LP_OSC -> (OSC, LP)."""
    words = name.lstrip("_").split("_")
    if len(words) < 2:
        return None
    if words[-1] == "OSC":
        return "OSC", "_".join(words[:-1])
    return "_".join(words[:-1]), words[-1]


def parse_header(part, header, linker):
    """The facts of a part from its header (p<part>.inc) and linker script (<part>_g.lkr)."""
    config = re.search(r"^\s*_CONFIG1?\s+EQU\s+H'([0-9A-Fa-f]+)'", header, re.M)
    options_start = re.search(r"CONFIG1? Options", header)
    if not config or not options_start:
        raise UnknownPart(part)
    address = int(config.group(1), 16)
    core = {0xFFF: "PIC12", 0x2007: "PIC14"}.get(address)
    if core is None:
        raise UnknownPart(part)
    width = 0x0FFF if core == "PIC12" else 0x3FFF
    directives = {}
    for m in _HEADER_VALUE.finditer(header, options_start.end()):
        named = _header_option(m.group(1))
        if named is None:
            raise UnknownPart(part)
        directives.setdefault(named[0], []).append((named[1], int(m.group(2), 16) & width))
    cell = ConfigCell(address, 0, 0xFFFF)
    for name, options in directives.items():
        # An option is the word with its own bits cleared as it needs; the bits any option of
        # the setting clears are the setting's.
        mask = 0
        for _, v in options:
            mask |= ~v & width
        cell.directives.append(Directive(name, [(o, v & mask) for o, v in options]))
        cell.mask |= mask
    pages = {}
    for m in re.finditer(r"^CODEPAGE\s+NAME=(\S+)\s+START=(0x[0-9A-Fa-f]+)\s+END=(0x[0-9A-Fa-f]+)"
                         r"(\s+PROTECTED)?", linker, re.M):
        pages[m.group(1)] = (int(m.group(2), 16), int(m.group(3), 16), bool(m.group(4)))
    words = sum(end - start + 1 for start, end, protected in pages.values() if not protected)
    idlocs = pages.get(".idlocs")
    eeprom = pages.get("eedata")
    return PartInfo(part, core, words, idlocs[:2] if idlocs else None, [cell],
                    eeprom[:2] if eeprom else None)


def query(part):
    out = subprocess.run(["gpasm", "-p" + part, "-s"], capture_output=True, text=True, check=True)
    if not out.stdout.strip() and NO_CONFIG_DB in out.stderr:
        header = GPUTILS_SHARE / "header" / f"p{part}.inc"
        linker = GPUTILS_SHARE / "lkr" / f"{part}_g.lkr"
        return parse_header(part, header.read_text(encoding="latin-1"),
                            linker.read_text(encoding="latin-1"))
    return parse(part, out.stdout)
