#!/usr/bin/env python3
"""An independent reader of flat files, written from the format's field table with Python's struct.

read_flat.py TARGET LOADDUMP MANIFEST: decodes every file of TARGET section by section (a file must end
exactly after its deployment section) and checks it against the load dump (JSON) and the manifest of the
recording it was exported from: one file per bricklet, item count, item sum, capacity, time stamp,
channel, unit, transfer function, axes, cycles and parent file; the manifest's names and cycles. Prints
one line per file and exits 1 on the first difference."""
import json
import os
import struct
import sys


class Reader:
    def __init__(self, data, name):
        self.data = data
        self.pos = 0
        self.name = name

    def take(self, size):
        if self.pos + size > len(self.data):
            raise ValueError("%s: %d bytes wanted at %d, file has %d" % (self.name, size, self.pos, len(self.data)))
        chunk = self.data[self.pos:self.pos + size]
        self.pos += size
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]

    def f64(self):
        return struct.unpack("<d", self.take(8))[0]

    def flag(self):
        value = self.i32()
        if value not in (0, 1):
            raise ValueError("%s: flag %d" % (self.name, value))
        return value == 1

    def text(self):
        units = self.i32()
        if units < 0:
            raise ValueError("%s: string length %d" % (self.name, units))
        return self.take(2 * units).decode("utf-16-le")

    def count(self):
        value = self.i32()
        if value < 0:
            raise ValueError("%s: count %d" % (self.name, value))
        return value


def decode(path):
    with open(path, "rb") as stream:
        r = Reader(stream.read(), os.path.basename(path))
    flat = {}
    if r.take(8) != b"FLAT0100":
        raise ValueError("%s: no magic" % r.name)
    axes = []
    for _ in range(r.count()):
        axis = {"name": r.text(), "triggered": r.text(), "unit": r.text(), "clocks": r.i32(), "raw_start": r.i32(),
                "raw_step": r.i32(), "start": r.f64(), "step": r.f64(), "mirrored": r.flag(), "table_sets": {}}
        for _ in range(r.count()):
            set_name = r.text()
            axis["table_sets"][set_name] = [(r.i32(), r.i32(), r.i32()) for _ in range(r.count())]
        axes.append(axis)
    flat["axes"] = axes
    flat["channel"] = r.text()
    flat["transfer"] = r.text()
    flat["unit"] = r.text()
    flat["transfer_params"] = dict((r.text(), r.f64()) for _ in range(r.count()))
    flat["view_types"] = [r.i32() for _ in range(r.count())]
    flat["time"] = r.i64()
    flat["comment"] = r.text()
    flat["capacity"] = r.i32()
    items = r.count()
    flat["items"] = struct.unpack("<%di" % items, r.take(4 * items))
    flat["positions"] = [(r.f64(), r.f64()) for _ in range(r.count())]
    for key in ("experiment", "experiment_version", "description", "experiment_file", "producer", "creator",
                "user", "account", "parent"):
        flat[key] = r.text()
    flat["run"] = r.i32()
    flat["cycle"] = r.i32()
    groups = []
    for _ in range(r.count()):
        group = r.text()
        parameters = [(r.text(), r.i32(), r.text(), r.text()) for _ in range(r.count())]
        groups.append((group, parameters))
    flat["groups"] = groups
    deployment = []
    for _ in range(r.count()):
        instance = r.text()
        deployment.append((instance, [(r.text(), r.text()) for _ in range(r.count())]))
    flat["deployment"] = deployment
    if r.pos != len(r.data):
        raise ValueError("%s: %d bytes after the deployment section" % (r.name, len(r.data) - r.pos))
    return flat


def expected_name(record):
    base = record["file"].split(".")[0]
    if not record["in_data_file"]:
        base = base[:-5] + "--%d_%d" % (record["run"], record["cycle"])
    return base + "." + record["channel"] + "_flat"


def fail(text):
    print("FAIL " + text)
    sys.exit(1)


def check(name, what, actual, expected):
    if actual != expected:
        fail("%s: %s is %r, expected %r" % (name, what, actual, expected))


def main():
    target, dump_path, manifest_path = sys.argv[1:4]
    files = {name: decode(os.path.join(target, name)) for name in sorted(os.listdir(target))}
    with open(dump_path) as stream:
        dump = json.load(stream)
    seen = set()
    kinds = set()
    for result_set in dump["result_sets"]:
        for record in result_set["bricklets"]:
            name = expected_name(record)
            if record["sum"] is None:
                if name in files:
                    fail("%s written for a bricklet without data" % name)
                continue
            if name not in files:
                fail("no file %s" % name)
            seen.add(name)
            flat = files[name]
            check(name, "item count", len(flat["items"]), record["data_count"])
            check(name, "item sum", sum(flat["items"]), record["sum"])
            if flat["items"]:
                check(name, "item minimum", min(flat["items"]), record["min"])
                check(name, "item maximum", max(flat["items"]), record["max"])
            check(name, "capacity", flat["capacity"], record["max_data_count"])
            check(name, "time", flat["time"], record["time"])
            check(name, "channel", flat["channel"], record["channel"])
            check(name, "cycles", (flat["run"], flat["cycle"]), (record["run"], record["cycle"]))
            check(name, "parent file", os.path.basename(flat["parent"]), result_set["first_file"])
            check(name, "producer", flat["producer"], "Duduvarur v142101")
            check(name, "experiment", flat["experiment"], result_set["experiment_name"])
            if record["channel_unit"] is not None:
                check(name, "unit", flat["unit"], record["channel_unit"])
            if record["transfer"] is not None:
                check(name, "transfer function", flat["transfer"], record["transfer"]["name"])
                check(name, "transfer parameters", sorted(flat["transfer_params"]),
                      sorted(record["transfer"]["params"]))
            scans = {scan["axis"]: scan for scan in record["scans"]}
            check(name, "dimension count", len(flat["axes"]), record["dimension"])
            for axis in flat["axes"]:
                plain = axis["name"].split("::")[-1]
                if plain in scans:
                    check(name, "clocks of " + plain, axis["clocks"], scans[plain]["count"])
                    check(name, "raw start of " + plain, axis["raw_start"], scans[plain]["raw_start"])
                    check(name, "unit of " + plain, axis["unit"], scans[plain]["unit"])
            instances = [instance for instance, _ in flat["deployment"]]
            for group, parameters in flat["groups"]:
                names = [parameter[0] for parameter in parameters]
                if names != sorted(names, key=lambda text: text.encode("utf-16-be")):
                    fail("%s: parameters of %s not in order" % (name, group))
            element_groups = [group for group, _ in flat["groups"] if group in instances]
            check(name, "element group order", element_groups,
                  sorted(element_groups, key=lambda text: text.encode("utf-16-be")))
            kinds.add(record["type_name"])
            print("%s %d items, sum %d, %d axes, %d groups, %d instances" % (
                name, len(flat["items"]), sum(flat["items"]), len(flat["axes"]), len(flat["groups"]),
                len(flat["deployment"])))
    extra = set(files) - seen
    if extra:
        fail("files without a bricklet: %s" % sorted(extra))
    # Every file is a bricklet of the manifest, under the manifest's channel and cycles; a bricklet the
    # manifest lists without a file is one the load left out (no data).
    matched = 0
    with open(manifest_path) as stream:
        for line in stream:
            fields = line.rstrip("\n").split("\t")
            if fields[0] != "bricklet":
                continue
            channel, run, cycle, data_file = fields[2], int(fields[3]), int(fields[4]), fields[7]
            if data_file == "-":
                # In its result file: the file's name without "_0001", and the cycles.
                suffix = "--%d_%d.%s_flat" % (run, cycle, channel)
                names = [file_name for file_name in files if file_name.endswith(suffix)]
                name = names[0] if len(names) == 1 else None
            else:
                name = data_file.split(".")[0] + "." + channel + "_flat"
            flat = files.get(name)
            if flat is None:
                continue
            matched += 1
            check(name, "manifest channel", flat["channel"], channel)
            check(name, "manifest cycles", (flat["run"], flat["cycle"]), (run, cycle))
    check("manifest", "bricklets with a file", matched, len(files))
    print("%d files, %d bricklet kinds: %s" % (len(files), len(kinds), ", ".join(sorted(kinds))))


if __name__ == "__main__":
    main()
