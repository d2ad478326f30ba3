#!/usr/bin/python3
"""Remakes the small pictures the slide decoder's tests read, each with the
tool that writes such files: Pillow, exiftool and heif-enc.

    tests/slide_render/pictures/make_pictures.py

Every picture shows the same scene (the phone's photo with grain over it), of sides that are not multiples of 8 or
2: a white band over the top quarter, a red band down the left fifth, green
elsewhere, and a grey ramp along the bottom. The grid HEIC is larger, so that
it has tiles of 512 pixels in two rows and three columns. The large HEICs,
photos of 48 and 24 megapixels as phones write them, show squares of 64
pixels in two tones instead, as the other large pictures of the tests do, so
that their files stay small. screenshot.heic is not made here.
"""

import os
import subprocess

from PIL import Image, ImageChops, ImageDraw

import heif_files

HERE = os.path.dirname(os.path.abspath(__file__))


def scene(size):
    width, height = size
    picture = Image.new("RGB", size, (30, 160, 90))
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, 0, width - 1, height // 4 - 1], fill=(255, 255, 255))
    draw.rectangle([0, 0, width // 5 - 1, height - 1], fill=(200, 30, 30))
    ramp = height - height // 6
    for x in range(width):
        level = 255 * x // (width - 1)
        draw.line([x, ramp, x, height - 1], fill=(level, level, level))
    return picture


def squares(size):
    width, height = size
    picture = Image.new("RGB", size, (30, 60, 150))
    draw = ImageDraw.Draw(picture)
    for y in range(0, height, 64):
        for x in range((y // 64) % 2 * 64, width, 128):
            draw.rectangle([x, y, x + 63, y + 63], fill=(240, 180, 40))
    return picture



def coded_as_bt709_limited(picture):
    """The picture heif-enc, which codes with BT.601 weights at full range
    whatever it is told, turns into the samples BT.709 weights at limited
    range give the picture itself."""
    out = Image.new("RGB", picture.size)
    pixels = []
    for r, g, b in picture.getdata():
        r, g, b = r / 255, g / 255, b / 255
        luma = 0.2126 * r + 0.7152 * g + 0.0722 * b
        y = (16 + 219 * luma) / 255
        cb = 224 * (b - luma) / (2 * (1 - 0.0722)) / 255
        cr = 224 * (r - luma) / (2 * (1 - 0.2126)) / 255
        red, blue = y + 2 * (1 - 0.299) * cr, y + 2 * (1 - 0.114) * cb
        green = (y - 0.299 * red - 0.114 * blue) / 0.587
        pixels.append(tuple(max(0, min(255, round(v * 255))) for v in (red, green, blue)))
    out.putdata(pixels)
    return out


def path(name):
    return os.path.join(HERE, name)


def heic(name, source, arguments=(), rotation=0, sixteen=False, nclx=None, mirror=None, crop=None):
    """heif-enc's file as it writes it, or laid out again with a rotation box
    or the colour description it coded with."""
    png, coded = path("source.png"), path("coded.heic")
    if sixteen:
        heif_files.png16(source, png)
    else:
        source.save(png)
    heif_files.encode([png], coded, ["-q", "90", *arguments])  # a later -q wins
    os.remove(png)
    if rotation or nclx or mirror is not None or crop:
        heif_files.write_heic(path(name), heif_files.coded_images(coded), source.size, None, rotation, nclx, mirror, crop)
        os.remove(coded)
    else:
        os.replace(coded, path(name))


def grid_heic(name, source, rotation, arguments=("-q", "90")):
    columns = (source.width + heif_files.TILE - 1) // heif_files.TILE
    rows = (source.height + heif_files.TILE - 1) // heif_files.TILE
    tiles = []
    for row in range(rows):
        for column in range(columns):
            tile = path("tile-%d-%d.png" % (row, column))
            x, y = column * heif_files.TILE, row * heif_files.TILE
            source.crop((x, y, x + heif_files.TILE, y + heif_files.TILE)).save(tile)
            tiles.append(tile)
    coded = path("coded.heic")
    heif_files.encode(tiles, coded, list(arguments))
    heif_files.write_heic(path(name), heif_files.coded_images(coded), source.size, (columns, rows), rotation)
    for tile in tiles + [coded]:
        os.remove(tile)


def small_pictures():
    small = scene((97, 61))

    # A phone's photo: EXIF data with a thumbnail, added by exiftool, before
    # a grainy picture whose coded rows are most of the file.
    photo = ImageChops.add(scene((320, 240)), Image.effect_noise((320, 240), 20).convert("RGB"), 1, -128)
    photo.save(path("phone.jpg"), quality=90)
    photo.resize((160, 120)).save(path("thumbnail.jpg"), quality=80)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-Make=Phone", "-Orientation#=1",
                    "-ThumbnailImage<=" + path("thumbnail.jpg"), path("phone.jpg")], check=True)
    os.remove(path("thumbnail.jpg"))

    small.save(path("photo-24.bmp"))
    small.convert("RGBA").save(path("photo-32.bmp"))
    small.quantize(16).save(path("photo-8.bmp"))
    small.convert("1").save(path("photo-1.bmp"))
    small.quantize(16).save(path("photo.gif"))
    small.save(path("photo.ppm"))
    small.convert("L").save(path("photo.pgm"))
    small.convert("1").save(path("photo.pbm"))
    small.convert("1").save(path("photo.xbm"))

    # heif-enc codes sides of even length as one image; odd ones it codes
    # even, and crops them back as a grid of one tile, which libheif gives
    # out as planes of R, G and B.
    even = scene((98, 62))
    heic("photo.heic", even)
    heic("photo-odd.heic", small)
    heic("photo-422.heic", even, ["-p", "chroma=422"])
    heic("photo-444.heic", even, ["-p", "chroma=444"])
    heic("photo-10bit.heic", even, ["-b", "10"], sixteen=True)
    heic("photo-bt709-limited.heic", coded_as_bt709_limited(even), nclx=(1, 13, 1, False))
    heic("photo-grey.heic", even.convert("L"))
    translucent = even.convert("RGBA")
    translucent.putalpha(Image.linear_gradient("L").rotate(90).resize(even.size))
    heic("photo-alpha.heic", translucent)
    heic("photo-turned.heic", even, rotation=1)
    heic("photo-turned-mirrored.heic", even, rotation=1, mirror=0)
    heic("photo-mirrored.heic", even, mirror=1)
    heic("photo-cropped-turned.heic", even, rotation=1, crop=(80, 50))
    grid_heic("grid-turned.heic", scene((1100, 700)), rotation=3)


def large_pictures():
    large = ["-q", "50", "-p", "preset=ultrafast"]
    heic("heic-48mp.heic", squares((8064, 6048)), large)
    grid_heic("heic-48mp-grid-turned.heic", squares((8064, 6048)), 1, large)
    heic("heic-24mp-10bit.heic", squares((5664, 4248)), large + ["-b", "10"], sixteen=True)


if __name__ == "__main__":
    small_pictures()
    large_pictures()
