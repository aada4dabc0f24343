"""Reads one IGOR binary wave file with Debian's python3-igor and prints what it found, one field a
line, byte texts in hex and numbers in their shortest exact form, for the wave file tests."""
import sys

import igor.binarywave
import igor.util


class ByteCount(int):
    # The packaged checksum helper halves its byte count with "/", which gives a float in Python 3.
    def __truediv__(self, other):
        return int(self) // other


def hexof(value):
    if isinstance(value, bytes):
        return value.hex() or "-"
    try:
        return b"".join(bytes(item) for item in value).hex() or "-"
    except TypeError:
        return bytes(value).hex() or "-"


def main(path):
    with open(path, "rb") as stream:
        raw = stream.read()
    loaded = igor.binarywave.load(path)
    wave = loaded["wave"]
    header = wave["wave_header"]
    print("version", loaded["version"])
    print("checksum", igor.util.checksum(raw, "<", 0, ByteCount(384)))
    print("bname", hexof(header["bname"]))
    print("nDim", *[int(n) for n in header["nDim"]])
    print("sfA", *[repr(float(x)) for x in header["sfA"]])
    print("sfB", *[repr(float(x)) for x in header["sfB"]])
    print("dataUnits", hexof(header["dataUnits"]))
    print("dimUnits", *[hexof(unit) for unit in header["dimUnits"]])
    print("dataEUnits", hexof(wave["data_units"]))
    print("dimEUnits", hexof(wave["dimension_units"]))
    print("note", hexof(wave["note"]))
    print("wData", *[repr(float(x)) for x in wave["wData"].flatten(order="F")])


if __name__ == "__main__":
    main(sys.argv[1])
