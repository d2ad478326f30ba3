"""HEIC files laid out as phones write them, from pictures heif-enc coded.

heif-enc codes each picture it is given as an image of its own; phones write
a large photo as a grid of 512-pixel tiles, coded one by one, with the
rotation the camera was held at in a rotation box instead of turned pixels.
`write_heic` takes the coded images of heif-enc's file and lays them out that
way: one image, or the tiles of a grid, with or without a rotation box.
"""

import struct
import subprocess
import zlib

TILE = 512


def png16(picture, path, level=9):
    """A 16-bit RGB PNG of an 8-bit Pillow picture (each sample v as
    v × 257), which Pillow cannot write itself: heif-enc codes 10 bits from it."""
    width, height = picture.size
    eight = picture.tobytes()
    sixteen = bytearray(len(eight) * 2)
    sixteen[0::2] = eight
    sixteen[1::2] = eight
    row = width * 6
    raw = b"".join(b"\0" + bytes(sixteen[y * row:(y + 1) * row]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def _boxes(data, start, end):
    """(type, body start, box end) of each box between start and end."""
    at = start
    while at < end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        yield kind.decode("latin-1"), at + header, at + size
        at += size


def _box(kind, body):
    return struct.pack(">I4s", 8 + len(body), kind.encode("latin-1")) + body


def _full_box(kind, version, flags, body):
    return _box(kind, struct.pack(">I", (version << 24) | flags) + body)


def _read_sized(data, at, size):
    if size == 0:
        return 0, at
    form = {4: ">I", 8: ">Q"}[size]
    return struct.unpack(form, data[at:at + size])[0], at + size


def coded_images(path):
    """The coded images of a heif-enc file (one picture or tiles, no alpha),
    in the order they were given to it:
    for each, its properties as whole boxes (ispe left out), its coded data
    and its coded size."""
    data = open(path, "rb").read()
    meta = next((s, e) for kind, s, e in _boxes(data, 0, len(data)) if kind == "meta")
    items, locations, properties, associations = {}, {}, [], {}
    for kind, start, end in _boxes(data, meta[0] + 4, meta[1]):
        if kind == "iinf":
            version = data[start]
            first = start + 4 + (2 if version == 0 else 4)
            for _, s, _ in _boxes(data, first, end):
                item, _, item_type = struct.unpack(">HH4s", data[s + 4:s + 12])
                items[item] = item_type.decode("latin-1")
        elif kind == "iloc":
            version = data[start]
            sizes = data[start + 4] << 8 | data[start + 5]
            offset_size, length_size, base_size = sizes >> 12, (sizes >> 8) & 15, (sizes >> 4) & 15
            index_size = sizes & 15 if version in (1, 2) else 0
            at = start + 6
            count, at = (struct.unpack(">H", data[at:at + 2])[0], at + 2) if version < 2 else (struct.unpack(">I", data[at:at + 4])[0], at + 4)
            for _ in range(count):
                item, at = (struct.unpack(">H", data[at:at + 2])[0], at + 2) if version < 2 else (struct.unpack(">I", data[at:at + 4])[0], at + 4)
                if version in (1, 2):
                    at += 2  # construction method: heif-enc puts everything in the file
                at += 2  # data reference index
                base, at = _read_sized(data, at, base_size)
                extents = struct.unpack(">H", data[at:at + 2])[0]
                at += 2
                parts = []
                for _ in range(extents):
                    _, at = _read_sized(data, at, index_size)
                    offset, at = _read_sized(data, at, offset_size)
                    length, at = _read_sized(data, at, length_size)
                    parts.append(data[base + offset:base + offset + length])
                locations[item] = b"".join(parts)
        elif kind == "iprp":
            for inner, s, e in _boxes(data, start, end):
                if inner == "ipco":
                    properties = [(k, data[s - 8:e]) for k, s, e in _boxes(data, s, e)]
                elif inner == "ipma":
                    version, flags = data[s], int.from_bytes(data[s + 1:s + 4], "big")
                    at = s + 4
                    count = struct.unpack(">I", data[at:at + 4])[0]
                    at += 4
                    for _ in range(count):
                        item, at = (struct.unpack(">H", data[at:at + 2])[0], at + 2) if version < 1 else (struct.unpack(">I", data[at:at + 4])[0], at + 4)
                        n = data[at]
                        at += 1
                        indices = []
                        for _ in range(n):
                            if flags & 1:
                                indices.append(struct.unpack(">H", data[at:at + 2])[0] & 0x7FFF)
                                at += 2
                            else:
                                indices.append(data[at] & 0x7F)
                                at += 1
                        associations[item] = indices
    images = []
    for item in sorted(i for i, t in items.items() if t == "hvc1"):
        own = [properties[i - 1] for i in associations.get(item, [])]
        ispe = next(box for kind, box in own if kind == "ispe")
        images.append(([(kind, box) for kind, box in own if kind != "ispe"], locations[item], struct.unpack(">II", ispe[12:20])))
    return images


def _ispe(width, height):
    return _full_box("ispe", 0, 0, struct.pack(">II", width, height))


def write_heic(path, images, size, grid=None, rotation=0, nclx=None, mirror=None, crop=None):
    """Writes a HEIC of `size` (width, height) as coded: one image, or when
    `grid` is (columns, rows) the tiles in rows, top-left first. An image
    coded larger than `size` (heif-enc codes odd sides even) is cropped to
    it as heif-enc does, as a grid of one tile. `rotation` is the number of
    quarter turns anticlockwise a viewer applies to show it, then `mirror`
    how it mirrors it (0 top to bottom, 1 left to right, as libheif and
    phones read the box); `nclx` (primaries, transfer, matrix, full range)
    a colour description heif-enc does not write; `crop` (width, height) the
    middle of the picture a clean aperture box keeps, before it is turned."""
    properties = []  # whole boxes, indexed from 1 in ipma

    def prop(box):
        if box not in properties:
            properties.append(box)
        return properties.index(box) + 1

    entries, locations, associations = [], [], []
    mdat = bytearray()
    shown = []  # what the shown picture carries beside its size
    if crop:
        shown.append(_box("clap", struct.pack(">IIIIiIiI", crop[0], 1, crop[1], 1, 0, 1, 0, 1)))
    if rotation % 4:
        shown.append(_box("irot", bytes([rotation % 4])))
    if mirror is not None:
        shown.append(_box("imir", bytes([mirror])))
    tile_size = tuple(images[0][2])
    if not grid and tile_size != tuple(size):
        grid = (1, 1)
    for number, (boxes, coded, _) in enumerate(images, start=1):
        hidden = 1 if grid else 0
        entries.append(_full_box("infe", 2, hidden, struct.pack(">HH4s", number, 0, b"hvc1") + b"\0"))
        locations.append((number, 0, len(mdat), len(coded)))
        mdat += coded
        codec = [b for kind, b in boxes if kind == "hvcC"]
        described = [b for kind, b in boxes if kind != "hvcC"]
        if nclx:
            primaries, transfer, matrix, full = nclx
            described.append(_box("colr", b"nclx" + struct.pack(">HHHB", primaries, transfer, matrix, 0x80 if full else 0)))
        own = [(prop(b), True) for b in codec] + [(prop(_ispe(*tile_size)), False)]
        own += [(prop(b), False) for b in described]
        if not grid:
            own += [(prop(b), True) for b in shown]
        associations.append((number, own))
        colour = described
    idat = b""
    primary = 1
    references = b""
    if grid:
        columns, rows = grid
        primary = len(images) + 1
        entries.append(_full_box("infe", 2, 0, struct.pack(">HH4s", primary, 0, b"grid") + b"\0"))
        idat = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, size[0], size[1])
        locations.append((primary, 1, 0, len(idat)))
        tiles = list(range(1, len(images) + 1))
        references = _full_box("iref", 0, 0, _box("dimg", struct.pack(">HH", primary, len(tiles)) + b"".join(struct.pack(">H", t) for t in tiles)))
        own = [(prop(_ispe(*size)), False)] + [(prop(b), False) for b in colour] + [(prop(b), True) for b in shown]
        associations.append((primary, own))

    ipco = _box("ipco", b"".join(properties))
    ipma_body = struct.pack(">I", len(associations))
    for item, own in associations:
        ipma_body += struct.pack(">HB", item, len(own))
        ipma_body += b"".join(struct.pack(">H", (0x8000 if essential else 0) | index) for index, essential in own)
    iprp = _box("iprp", ipco + _full_box("ipma", 0, 1, ipma_body))
    iinf = _full_box("iinf", 0, 0, struct.pack(">H", len(entries)) + b"".join(entries))
    hdlr = _full_box("hdlr", 0, 0, b"\0\0\0\0pict" + b"\0" * 12 + b"\0")
    pitm = _full_box("pitm", 0, 0, struct.pack(">H", primary))
    idat_box = _box("idat", idat) if idat else b""
    ftyp = _box("ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heicmiaf")

    def layout(mdat_start):
        body = struct.pack(">BBH", 0x44, 0x00, len(locations))
        for item, method, offset, length in locations:
            start = offset if method == 1 else mdat_start + offset
            body += struct.pack(">HHHHII", item, method, 0, 1, start, length)
        iloc = _full_box("iloc", 1, 0, body)
        return _full_box("meta", 0, 0, hdlr + pitm + iloc + iinf + references + iprp + idat_box)

    meta = layout(0)
    mdat_start = len(ftyp) + len(meta) + 8
    meta = layout(mdat_start)
    with open(path, "wb") as out:
        out.write(ftyp + meta + _box("mdat", bytes(mdat)))


def encode(png_paths, out_path, arguments=()):
    """heif-enc codes the pictures into one file, one image each."""
    subprocess.run(["heif-enc", *arguments, "-o", out_path, *png_paths], check=True, stdout=subprocess.DEVNULL)
