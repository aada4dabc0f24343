#!/usr/bin/env python3
"""An independent reader of MultiPak files for the tests.

Usage: multipak_check.py FILE [EXPECTED]

Reads FILE as the format lays it out: a text header from "SOFH" to "EOFH", every line ending in
CR LF and made of "key: value"; then the binary part: four little-endian 32-bit words (1, N, N x 96,
16), N region descriptors of 96 bytes and the data blocks. The descriptors' offsets and byte counts
must tile the binary part to the file's exact end, each byte count being the product of the three
extents times 8 for doubles ("f8"). EXPECTED, when given, holds one line per data block with the
block's doubles written to 17 significant digits; each must equal the file's value exactly.

"NoSpectralReg" must count the "SpectralRegDef" lines where the file has any. A map file ("FileType:
MAP") states its image as "NoMapPixelsXY: X Y"; a map block (block code 4) then spans Y points fastest
and X points (extents Y, X, 1), and a block of channels (block code 1) spans C channels, Y and X
points (extents C, Y, X).
Prints "ok" and exits 0, or prints every fault and exits 1.
"""
import struct
import sys

DESCRIPTOR = struct.Struct("<5I3I8s8s8s16s4s5I")
assert DESCRIPTOR.size == 96


def text(field):
    return field.rstrip(b"\0").decode("latin-1")


def check(path, expected_path):
    faults = []
    data = open(path, "rb").read()
    if not data.startswith(b"SOFH\r\n"):
        return ["no SOFH line at the start"]
    end = data.find(b"\r\nEOFH\r\n")
    if end < 0:
        return ["no EOFH line"]
    header = data[6:end + 2]
    header_fields = {}
    for line in header.split(b"\r\n")[:-1]:
        if b"\n" in line or b"\r" in line:
            faults.append("a bare line break in header line %r" % line)
        if b": " not in line:
            faults.append("header line without key: %r" % line)
            continue
        key, value = line.split(b": ", 1)
        header_fields.setdefault(key.decode("latin-1"), []).append(value.decode("latin-1"))
    file_type = header_fields.get("FileType", [""])[0]
    regions = len(header_fields.get("SpectralRegDef", []))
    if regions > 0 and header_fields.get("NoSpectralReg", [""])[0] != str(regions):
        faults.append("NoSpectralReg %r for %d SpectralRegDef lines" % (header_fields.get("NoSpectralReg", [""])[0], regions))
    pixels = None
    if file_type == "MAP":
        try:
            pixels = [int(word) for word in header_fields["NoMapPixelsXY"][0].split()]
            if len(pixels) != 2:
                raise ValueError
        except (KeyError, ValueError):
            faults.append("a map file without NoMapPixelsXY X Y")
    binary = data[end + len(b"\r\nEOFH\r\n"):]
    if len(binary) < 16:
        return faults + ["binary part shorter than its header"]
    one, count, size, first = struct.unpack_from("<4I", binary, 0)
    if one != 1 or size != count * 96 or first != 16:
        faults.append("binary header words %d %d %d %d" % (one, count, size, first))
    if len(binary) < 16 + 96 * count:
        return faults + ["binary part shorter than its descriptors"]
    offset = 16 + 96 * count
    blocks = []
    for index in range(count):
        fields = DESCRIPTOR.unpack_from(binary, 16 + 96 * index)
        number = fields[0]
        extents = fields[5:8]
        element = text(fields[12])
        byte_count, data_offset = fields[13], fields[14]
        if number != index + 1:
            faults.append("descriptor %d numbered %d" % (index + 1, number))
        if element != "f8":
            faults.append("descriptor %d element type %r" % (index + 1, element))
        if byte_count != extents[0] * extents[1] * extents[2] * 8:
            faults.append("descriptor %d byte count %d for extents %r" % (index + 1, byte_count, extents))
        if data_offset != offset:
            faults.append("descriptor %d offset %d, expected %d" % (index + 1, data_offset, offset))
        code = fields[4]
        if pixels is not None:
            x, y = pixels
            if code == 4 and tuple(extents) != (y, x, 1):
                faults.append("map block %d extents %r for %d x %d pixels" % (index + 1, extents, x, y))
            if code == 1 and tuple(extents[1:]) != (y, x):
                faults.append("channel block %d extents %r for %d x %d pixels" % (index + 1, extents, x, y))
        if fields[16] != 0 or fields[17] != 0:
            faults.append("descriptor %d trailing words not 0" % (index + 1))
        blocks.append(binary[data_offset:data_offset + byte_count])
        offset = data_offset + byte_count
    if offset != len(binary):
        faults.append("blocks end at %d, the binary part at %d" % (offset, len(binary)))
    if expected_path:
        expected = [line.split() for line in open(expected_path).read().splitlines()]
        if len(expected) != len(blocks):
            faults.append("%d blocks, %d expected" % (len(blocks), len(expected)))
        for index, (block, values) in enumerate(zip(blocks, expected)):
            numbers = [float(value) for value in values]
            if len(block) != 8 * len(numbers):
                faults.append("block %d holds %d bytes for %d values" % (index + 1, len(block), len(numbers)))
                continue
            read = struct.unpack("<%dd" % len(numbers), block)
            for position, (got, want) in enumerate(zip(read, numbers)):
                if got != want:
                    faults.append("block %d value %d is %r, expected %r" % (index + 1, position, got, want))
                    break
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    faults = check(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None)
    for fault in faults:
        print(fault)
    if not faults:
        print("ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
