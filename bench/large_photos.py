#!/usr/bin/python3
"""Large photos and screenshots as phones, cameras and tools write them, each
read through the slide decoder in a process of its own, with the memory the
read took.

    bench/large_photos.py [--folder DIR] [--program PATH] [--only WORD]

Makes each picture with the tool that writes such files (heif-enc, cwebp,
tiffcp, exiftool and Pillow) into DIR (kept between runs: a picture already
there is not made again), then runs bench_picture_load on them: the first
row is a small photo, the baseline measured in the same run. Prints a
Markdown table: picture, file size, outcome, result size, peak growth of the
process's memory during the read (the file's bytes included). Making every
picture takes some minutes, most of it heif-enc coding the 48 MP photos.
"""

import argparse
import os
import random
import struct
import subprocess
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "slide_render", "pictures"))
import heif_files  # noqa: E402

MIB = 1024 * 1024


def photo(size, seed=1):
    """Smooth colour fields, shapes with sharp edges and a little grain: it
    compresses about as a phone's photo does."""
    width, height = size
    rand = random.Random(seed)
    small = Image.new("RGB", (16, 12))
    small.putdata([(rand.randrange(256), rand.randrange(256), rand.randrange(256)) for _ in range(16 * 12)])
    picture = small.resize(size, Image.Resampling.BICUBIC)
    draw = ImageDraw.Draw(picture)
    for _ in range(40):
        x, y, side = rand.randrange(width), rand.randrange(height), rand.randrange(width // 40, width // 6)
        draw.ellipse([x, y, x + side, y + side * 2 // 3], fill=(rand.randrange(256), rand.randrange(256), rand.randrange(256)))
    grain = Image.effect_noise((width // 2, height // 2), 8).resize(size, Image.Resampling.BILINEAR).convert("RGB")
    return ImageChops.add(picture, grain, 1, -128)


def screenshot(size, seed=2):
    """Flat panels and lines of 'text', as a screen shows them."""
    width, height = size
    rand = random.Random(seed)
    picture = Image.new("RGB", size, (246, 246, 248))
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, 0, width // 5, height], fill=(32, 36, 44))
    for _ in range(60):
        x, y = rand.randrange(width), rand.randrange(height)
        draw.rectangle([x, y, x + rand.randrange(40, width // 4), y + rand.randrange(20, height // 6)],
                       fill=(rand.randrange(256), rand.randrange(256), rand.randrange(256)))
    for y in range(40, height, 48):
        x = width // 5 + 60
        while x < width - 200:
            word = rand.randrange(30, 160)
            draw.rectangle([x, y, x + word, y + 18], fill=(60, 60, 70))
            x += word + 24
    return picture



def tiff16(picture, path):
    """An uncompressed 16-bit RGB TIFF in one strip, for tiffcp to compress."""
    width, height = picture.size
    eight = picture.tobytes()
    sixteen = bytearray(len(eight) * 2)
    sixteen[0::2] = eight
    sixteen[1::2] = eight
    pixels_at = 8
    bits_at = pixels_at + len(sixteen)
    directory_at = bits_at + 6
    # (tag, type: 3 short or 4 long, count, value or offset), in tag order
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, bits_at), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, pixels_at), (277, 3, 1, 3), (278, 4, 1, height), (279, 4, 1, len(sixteen)), (284, 3, 1, 1)]
    with open(path, "wb") as out:
        out.write(b"II*\0" + struct.pack("<I", directory_at))
        out.write(bytes(sixteen))
        out.write(struct.pack("<HHH", 16, 16, 16))
        out.write(struct.pack("<H", len(entries)))
        for tag, kind, count, value in entries:
            out.write(struct.pack("<HHII", tag, kind, count, value))
        out.write(struct.pack("<I", 0))


def cut(source, path):
    """The first half of the file, as a download that stopped."""
    data = open(source, "rb").read()
    with open(path, "wb") as out:
        out.write(data[:len(data) // 2])


def phone_jpeg(folder, path):
    """A phone's photo: EXIF data with a thumbnail, which exiftool adds as a
    camera writes it."""
    picture = photo((4032, 3024), seed=3)
    picture.save(path, quality=92)
    thumbnail = os.path.join(folder, "thumbnail.jpg")
    picture.resize((160, 120)).save(thumbnail, quality=80)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-Make=Phone", "-Orientation#=1",
                    "-ThumbnailImage<=" + thumbnail, path], check=True)
    os.remove(thumbnail)


def heic(folder, path, size, arguments, grid=False, rotation=0, sixteen=False):
    source = photo(size, seed=5)
    work = os.path.join(folder, "coded.heic")
    if grid:
        columns, rows = (size[0] + heif_files.TILE - 1) // heif_files.TILE, (size[1] + heif_files.TILE - 1) // heif_files.TILE
        tiles = []
        for row in range(rows):
            for column in range(columns):
                tile = os.path.join(folder, "tile-%d-%d.png" % (row, column))
                x, y = column * heif_files.TILE, row * heif_files.TILE
                source.crop((x, y, x + heif_files.TILE, y + heif_files.TILE)).save(tile, compress_level=1)
                tiles.append(tile)
        heif_files.encode(tiles, work, arguments)
        for tile in tiles:
            os.remove(tile)
        heif_files.write_heic(path, heif_files.coded_images(work), size, (columns, rows), rotation)
    else:
        png = os.path.join(folder, "source.png")
        if sixteen:
            heif_files.png16(source, png, level=1)
        else:
            source.save(png, compress_level=1)
        heif_files.encode([png], work, arguments)
        os.remove(png)
        heif_files.write_heic(path, heif_files.coded_images(work), size, None, rotation)
    os.remove(work)


def tiff(folder, path, size, sixteen):
    plain = os.path.join(folder, "plain.tif")
    if sixteen:
        tiff16(photo(size, seed=9), plain)
    else:
        photo(size, seed=9).save(plain)
    subprocess.run(["tiffcp", "-c", "lzw:2", plain, path], check=True)
    os.remove(plain)


def webp(folder, path, arguments, alpha=False):
    picture = photo((4032, 3024), seed=7)
    png = os.path.join(folder, "source.png")
    if alpha:
        picture.putalpha(Image.linear_gradient("L").resize(picture.size))
    picture.save(png, compress_level=1)
    subprocess.run(["cwebp", "-quiet", *arguments, png, "-o", path], check=True)
    os.remove(png)


PHOTO_HEIC = ["-q", "60", "-p", "preset=fast"]
FAST_HEIC = ["-q", "60", "-p", "preset=ultrafast"]

# (file, what it is, how it is made); the first is the baseline.
PICTURES = [
    ("baseline.jpg", "small photo, JPEG 640 × 480 (baseline)", lambda f, p: photo((640, 480)).save(p, quality=90)),
    ("phone.jpg", "phone JPEG 4032 × 3024 with an EXIF thumbnail", lambda f, p: phone_jpeg(f, p)),
    ("phone-cut.jpg", "the same, cut at half", lambda f, p: cut(os.path.join(f, "phone.jpg"), p)),
    ("photo.bmp", "BMP 4032 × 3024, 24-bit", lambda f, p: photo((4032, 3024)).save(p)),
    ("photo-cut.bmp", "the same, cut at half", lambda f, p: cut(os.path.join(f, "photo.bmp"), p)),
    ("photo-48mp.heic", "HEIC 48 MP 8064 × 6048, single image", lambda f, p: heic(f, p, (8064, 6048), PHOTO_HEIC)),
    ("photo-48mp-grid.heic", "HEIC 48 MP, 512-pixel grid, rotation box",
     lambda f, p: heic(f, p, (8064, 6048), PHOTO_HEIC, grid=True, rotation=3)),
    ("photo-35mp.heic", "HEIC 35.5 MP 6880 × 5160", lambda f, p: heic(f, p, (6880, 5160), PHOTO_HEIC)),
    ("photo-24mp-10bit.heic", "HEIC 24 MP 5664 × 4248, 10-bit",
     lambda f, p: heic(f, p, (5664, 4248), PHOTO_HEIC + ["-b", "10"], sixteen=True)),
    ("photo-48mp-10bit.heic", "HEIC 48 MP, 10-bit",
     lambda f, p: heic(f, p, (8064, 6048), FAST_HEIC + ["-b", "10"], sixteen=True)),
    ("photo-48mp-cut.heic", "HEIC 48 MP single image, cut at half", lambda f, p: cut(os.path.join(f, "photo-48mp.heic"), p)),
    ("photo-108mp.jpg", "baseline JPEG 108 MP 12000 × 9000", lambda f, p: photo((12000, 9000)).save(p, quality=90)),
    ("screen-8k.png", "8K screenshot, PNG", lambda f, p: screenshot((7680, 4320)).save(p)),
    ("screen-8k.jpg", "8K screenshot, JPEG", lambda f, p: screenshot((7680, 4320)).save(p, quality=90)),
    ("screen-8k-progressive.jpg", "8K screenshot, progressive JPEG without chroma subsampling",
     lambda f, p: screenshot((7680, 4320)).save(p, quality=90, progressive=True, subsampling=0)),
    ("progressive-6000.jpg", "progressive JPEG without chroma subsampling, 6000 × 6000",
     lambda f, p: photo((6000, 6000)).save(p, quality=90, progressive=True, subsampling=0)),
    ("photo-16bit.png", "PNG 4032 × 3024, 16-bit", lambda f, p: heif_files.png16(photo((4032, 3024)), p, level=1)),
    ("grey-alpha.png", "PNG 4032 × 3024, grey and alpha", lambda f, p: photo((4032, 3024)).convert("LA").save(p)),
    ("palette.png", "PNG 4032 × 3024, palette", lambda f, p: screenshot((4032, 3024)).quantize(64).save(p)),
    ("screen-cut.png", "8K screenshot PNG, cut at half", lambda f, p: cut(os.path.join(f, "screen-8k.png"), p)),
    ("photo.gif", "GIF 4032 × 3024", lambda f, p: screenshot((4032, 3024)).quantize(64).save(p)),
    ("photo-cut.gif", "the same, cut at half", lambda f, p: cut(os.path.join(f, "photo.gif"), p)),
    ("photo.ppm", "PPM 4032 × 3024", lambda f, p: photo((4032, 3024)).save(p)),
    ("photo-cut.ppm", "the same, cut at half", lambda f, p: cut(os.path.join(f, "photo.ppm"), p)),
    ("photo-lossy.webp", "WebP lossy 4032 × 3024", lambda f, p: webp(f, p, ["-q", "80"])),
    ("photo-lossless.webp", "WebP lossless 4032 × 3024", lambda f, p: webp(f, p, ["-lossless"])),
    ("photo-alpha.webp", "WebP lossy with alpha 4032 × 3024", lambda f, p: webp(f, p, ["-q", "80"], alpha=True)),
    ("photo-lzw.tif", "TIFF LZW 4032 × 3024, 8-bit", lambda f, p: tiff(f, p, (4032, 3024), False)),
    ("photo-lzw-16bit.tif", "TIFF LZW 4032 × 3024, 16-bit", lambda f, p: tiff(f, p, (4032, 3024), True)),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--folder", default=os.path.join(here, "..", "build", "large-photos"))
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "release", "bench", "bench_picture_load"))
    parser.add_argument("--only", help="measure only the baseline and the pictures whose file name holds this")
    arguments = parser.parse_args()
    os.makedirs(arguments.folder, exist_ok=True)
    chosen = [p for i, p in enumerate(PICTURES) if i == 0 or not arguments.only or arguments.only in p[0]]
    for name, _, make in PICTURES:
        path = os.path.join(arguments.folder, name)
        if not os.path.exists(path):
            print("making", name, file=sys.stderr)
            making = os.path.join(arguments.folder, "making-" + name)
            make(arguments.folder, making)
            os.replace(making, path)
    paths = [os.path.join(arguments.folder, name) for name, _, _ in chosen]
    result = subprocess.run([arguments.program, *paths], check=True, capture_output=True, text=True)
    rows = {line.split("\t")[0]: line.split("\t") for line in result.stdout.splitlines()[1:]}
    print("| picture | file | outcome | result | peak growth |")
    print("|---|---:|---|---|---:|")
    for name, what, _ in chosen:
        _, size, outcome, shape, peak = rows.get(name, [name, "0", "failed", "-", "0"])
        shown = shape.replace("x", " × ") if outcome == "read" else ""
        print("| %s | %.1f MiB | %s | %s | %.1f MiB |" % (what, int(size) / MIB, outcome, shown, int(peak) / MIB if peak != "-" else 0))


if __name__ == "__main__":
    main()
