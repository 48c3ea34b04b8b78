#!/usr/bin/python3
# Independent check of the shipped diameter table: two dBase readers from Debian (dbfread, dbf) and a raw
# look at the bytes must all see one numeric field "DPR" with the same ascending diameters as the list.
import struct
import sys

import dbf
import dbfread


def list_values(path):
    values = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#") or line.split()[0] in ("date", "field"):
            continue
        values.append(float(line))
    return values


def main(table, source):
    expected = list_values(source)
    raw = open(table, "rb").read()
    version, yy, mm, dd, count, header_length, record_length = struct.unpack("<BBBBiHH", raw[:12])
    assert version == 0x03, f"version {version:#x}"
    assert raw[29] == 0xC9, "language driver Windows-1251"
    assert header_length == 32 + 32 + 1 and raw[header_length - 1] == 0x0D, "one descriptor, terminator"
    name, ftype, length, decimals = struct.unpack("<11sc4xBB14x", raw[32:64])
    assert name.rstrip(b"\0") == b"DPR" and ftype == b"N", (name, ftype)
    assert record_length == 1 + length, record_length
    assert len(raw) == header_length + count * record_length + 1 and raw[-1] == 0x1A, "file end mark"
    assert 1 <= mm <= 12 and 1 <= dd <= 31, "date of last change"

    by_dbfread = [float(r["DPR"]) for r in dbfread.DBF(table, encoding="cp1251")]
    t = dbf.Table(table)
    t.open(dbf.READ_ONLY)
    by_dbf = [float(r["dpr"]) for r in t]
    assert t.field_names == ["dpr"] or t.field_names == ["DPR"], t.field_names
    t.close()

    assert by_dbfread == expected, "dbfread differs from the list"
    assert by_dbf == expected, "dbf differs from the list"
    assert all(a < b for a, b in zip(expected, expected[1:])), "not ascending"
    print(f"spces000.DBF: {count} records, DPR N({length},{decimals}), "
          f"{expected[0]} .. {expected[-1]} mm; dbfread and dbf agree")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
